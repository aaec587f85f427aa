// liblumcrc's portable computation: catalogue models of either bit order
// and several widths, a record filled once and read by every call. Names
// carry no slash: the report reads "subject/length".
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

template <const char* kName>
uint32_t crcOf(const uint8_t* data, size_t len) {
    uint64_t crc = 0;
    lumcrc_compute(&modelOf<kName>(), data, len, &crc);
    return static_cast<uint32_t>(crc ^ (crc >> 32));
}

constexpr char kIsoHdlc[] = "CRC-32/ISO-HDLC";
constexpr char kIscsi[] = "CRC-32/ISCSI";
constexpr char kXz[] = "CRC-64/XZ";
constexpr char kWe[] = "CRC-64/WE";
constexpr char kNr11[] = "CRC-11/NR";

const bool kRegistered = lumbench::registered([] {
    lumbench::registerCrc<crcOf<kIsoHdlc>>("lumcrc_crc32_iso_hdlc", lumbench::kShortLengths);
    lumbench::registerCrc<crcOf<kIscsi>>("lumcrc_crc32_iscsi", lumbench::kShortLengths);
    lumbench::registerCrc<crcOf<kXz>>("lumcrc_crc64_xz", lumbench::kShortLengths);
    lumbench::registerCrc<crcOf<kWe>>("lumcrc_crc64_we", lumbench::kShortLengths);
    lumbench::registerCrc<crcOf<kNr11>>("lumcrc_crc11_nr", lumbench::kShortLengths);
});

}  // namespace
