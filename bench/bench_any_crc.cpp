// liblumcrc: the models its peers compute (CRC-32/ISO-HDLC, CRC-32/ISCSI,
// CRC-64/XZ, CRC-64/WE) and CRC-11/NR at every length of the table, and every
// catalogue model of width 3 to 64 at 4 KiB, 64 KiB and 1 MiB, each named
// `lumcrc:<name>` with its slash written as a colon (the report reads
// "subject/length") and carrying its width and bit order as counters. Each
// record is filled once and read by every call.
#include <deque>
#include <string>

#include "lumcrc.h"
#include "throughput.h"

namespace {

template <const char* kName>
const LumCrcModel& modelOf() {
    static const LumCrcModel model = [] {
        LumCrcModel m{};
        lumcrc_model_by_name(kName, &m);
        return m;
    }();
    return model;
}

uint32_t folded(uint64_t crc) { return static_cast<uint32_t>(crc ^ (crc >> 32)); }

template <const char* kName>
uint32_t crcOf(const uint8_t* data, size_t len) {
    uint64_t crc = 0;
    lumcrc_compute(&modelOf<kName>(), data, len, &crc);
    return folded(crc);
}

constexpr char kIsoHdlc[] = "CRC-32/ISO-HDLC";
constexpr char kIscsi[] = "CRC-32/ISCSI";
constexpr char kXz[] = "CRC-64/XZ";
constexpr char kWe[] = "CRC-64/WE";
constexpr char kNr11[] = "CRC-11/NR";

// The catalogue's lengths: from where the targets start to well past L2.
constexpr int64_t kCatalogueLengths[] = {4096, 65536, 1 << 20};

void registerCatalogue() {
    // Stable addresses for the records the benchmarks read.
    static std::deque<LumCrcModel> models;
    for (size_t i = 0; i < lumcrc_catalogue_size(); ++i) {
        LumCrcCatalogueEntry entry{};
        lumcrc_catalogue_entry(i, &entry);
        if (entry.width > 64) continue;  // CRC-82/DARC runs one bit at a time
        LumCrcModel& model = models.emplace_back();
        lumcrc_model_by_name(entry.name, &model);
        std::string name = std::string("lumcrc:") + entry.name;
        for (char& c : name) c = c == '/' ? ':' : c;
        auto* bench = benchmark::RegisterBenchmark(name.c_str(), [&model](benchmark::State& state) {
            const uint8_t* data = lumbench::message();
            const auto len = static_cast<size_t>(state.range(0));
            for (auto _ : state) {
                uint64_t crc = 0;
                lumcrc_compute(&model, data, len, &crc);
                benchmark::DoNotOptimize(crc);
            }
            state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
            state.counters["width"] = model.width;
            state.counters["refin"] = model.refin;
            state.counters["refout"] = model.refout;
        });
        for (const int64_t len : kCatalogueLengths) bench->Arg(len);
    }
}

const bool kRegistered = lumbench::registered([] {
    lumbench::registerCrc<crcOf<kIsoHdlc>>("lumcrc_crc32_iso_hdlc");
    lumbench::registerCrc<crcOf<kIscsi>>("lumcrc_crc32_iscsi");
    lumbench::registerCrc<crcOf<kXz>>("lumcrc_crc64_xz");
    lumbench::registerCrc<crcOf<kWe>>("lumcrc_crc64_we");
    lumbench::registerCrc<crcOf<kNr11>>("lumcrc_crc11_nr");
    registerCatalogue();
});

}  // namespace
