// lumee9.dll as a Windows program meets it: loaded by name, every export
// found by name, and a version resource that agrees with the version record.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

#include "lumee9.h"

namespace {

// Checks the built DLL through the Windows loader instead of through link-time imports. The
// fixture loads lumee9.dll, asks it for its version record, then reads the version resource from
// the path the loader reports, so the file inspected is the one that was loaded. Its tests resolve
// this list of names and compare the resource's numbers and strings with the record. The last test
// stands outside the fixture, because it needs the library's load count to fall to zero.
const char* const kExportNames[] = {
    "lumeGetLibVersion", "lumsCRC16_8u",  "lumsCRC24a_8u", "lumsCRC24b_8u", "lumsCRC24c_8u",        "lumsCRC16_1u",
    "lumsCRC24a_1u",     "lumsCRC24b_1u", "lumsCRC24c_1u", "lumsCRC_8u",    "lumsGenCRCOptPoly_8u",
};

// Widens char by char with no decoding, so the result is right for ASCII text only.
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class LoadedLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryW(L"lumee9.dll");
        ASSERT_NE(module_, nullptr) << "LoadLibrary failed, error " << GetLastError();
        // GetProcAddress returns a generic function pointer. The step through void (*)() is the
        // form GCC accepts for a cast between unlike function types without a warning.
        const auto getVersion = reinterpret_cast<const LumLibraryVersion* (*)()>(
            reinterpret_cast<void (*)()>(GetProcAddress(module_, "lumeGetLibVersion")));
        ASSERT_NE(getVersion, nullptr);
        version_ = getVersion();
        ASSERT_NE(version_, nullptr);
        wchar_t path[MAX_PATH] = {};
        ASSERT_NE(GetModuleFileNameW(module_, path, MAX_PATH), 0u);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
        ASSERT_NE(size, 0u) << "no version resource, error " << GetLastError();
        resource_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, resource_.data()));
    }
    void TearDown() override {
        // TearDown runs even when an ASSERT in SetUp has failed, so module_ can still be null
        // here.
        if (module_ != nullptr) FreeLibrary(module_);
    }

    // A value of the resource, found by its path; null when it is missing.
    const void* value(const std::wstring& path) {
        void* data = nullptr;
        UINT length = 0;
        // The pointer returned points into resource_, so it holds only while that vector is
        // neither resized nor destroyed.
        return VerQueryValueW(resource_.data(), path.c_str(), &data, &length) && length != 0 ? data : nullptr;
    }
    // A string of the first language block that the resource lists.
    std::wstring text(const wchar_t* name) {
        const auto* translation = static_cast<const WORD*>(value(L"\\VarFileInfo\\Translation"));
        if (translation == nullptr) return L"<no translation>";
        wchar_t path[64];
        // Translation holds pairs of WORDs, language and then code page, and the block's name is
        // both in four hex digits each. For example 0x0409 and 0x04B0 give
        // \StringFileInfo\040904b0\FileVersion.
        swprintf(path, 64, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0], translation[1], name);
        const auto* string = static_cast<const wchar_t*>(value(path));
        return string != nullptr ? string : L"<missing>";
    }

    HMODULE module_ = nullptr;
    const LumLibraryVersion* version_ = nullptr;
    std::vector<uint8_t> resource_;
};

TEST_F(LoadedLibrary, FindsEveryExportByName) {
    for (const char* name : kExportNames) {
        EXPECT_NE(GetProcAddress(module_, name), nullptr) << name;
    }
}

TEST_F(LoadedLibrary, FileAndProductNumbersAreTheRecordsNumbers) {
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value(L"\\"));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    // The fields are 16-bit: the revision does not fit, the fourth number is 0.
    const DWORD high = static_cast<DWORD>(version_->versionMajor) << 16 | static_cast<DWORD>(version_->versionMinor);
    // The patch number takes the upper half and leaves the lower half 0. A version 1.2.3 gives
    // high 0x00010002 and low 0x00030000.
    const DWORD low = static_cast<DWORD>(version_->versionPatch) << 16;
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
}

TEST_F(LoadedLibrary, VersionStringsAreTheRecordsText) {
    EXPECT_EQ(text(L"FileVersion"), wide(version_->versionText));
    EXPECT_EQ(text(L"ProductVersion"), wide(version_->versionText));
    EXPECT_EQ(text(L"FileDescription"), wide(version_->libraryName));
    EXPECT_EQ(text(L"InternalName"), L"lumee9.dll");
    EXPECT_EQ(text(L"OriginalFilename"), L"lumee9.dll");
}

// Loading runs only the attach handler, which reports success every time.
TEST(LibraryLoading, LoadsAgainAfterUnloading) {
    for (int round = 0; round < 3; ++round) {
        const HMODULE module = LoadLibraryW(L"lumee9.dll");
        ASSERT_NE(module, nullptr) << "round " << round << ", error " << GetLastError();
        EXPECT_NE(GetProcAddress(module, "lumeGetLibVersion"), nullptr);
        EXPECT_TRUE(FreeLibrary(module));
        // The handle is null only once every reference in the process is gone, so a LoadLibrary
        // elsewhere without its FreeLibrary would fail here.
        EXPECT_EQ(GetModuleHandleW(L"lumee9.dll"), nullptr) << "still loaded after FreeLibrary";
    }
}

}  // namespace
