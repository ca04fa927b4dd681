#pragma once
// Shared helpers of the store tests (and of the platform tests that write
// files): a scratch directory, whole-file bytes, a full disk, little-endian
// fields, and short ways to write moments and records.

#include "core.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/resource.h>

namespace store_test {

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end of the test.
class TScratchDir {
public:
    TScratchDir() {
        std::random_device rd;
        Path = std::filesystem::temp_directory_path() /
               ("norvella-store-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(Path);
    }
    ~TScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;

    std::string Dir() const { return Path.string(); }
    std::string File(const std::string& Name = "Events.dat") const { return (Path / Name).string(); }

    std::filesystem::path Path;
};

inline std::string ReadBytes(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& Path, const std::string& Bytes) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

// Lets no file grow past Limit bytes while it lives, as a full disk would.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Limit) {
        getrlimit(RLIMIT_FSIZE, &Saved);
        PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = Saved;
        limited.rlim_cur = Limit;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, PreviousHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit Saved{};
    void (*PreviousHandler)(int) = nullptr;
};

// What the TError that Run throws says; a failure of the test, and "", when
// it throws none.
template <class TError, class TRun>
std::string ErrorTextOf(TRun&& Run) {
    try {
        Run();
    } catch (const TError& Error) {
        return Error.what();
    }
    ADD_FAILURE() << "nothing was thrown";
    return "";
}

// A 4-byte little-endian field (a negative value as its two's complement).
inline std::string Le32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// An 8-byte little-endian IEEE double.
inline std::string LeDouble(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    std::string s;
    for (int i = 0; i < 8; ++i) s += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return s;
}

// A moment from its fields; seconds and milliseconds default to 0.
inline TDateTime At(int Year, int Month, int Day, int Hour = 0, int Minute = 0, int Second = 0,
                    int Millisecond = 0) {
    return EncodeDateTime(Year, Month, Day, Hour, Minute, Second, Millisecond);
}

inline TDateTime PlusSeconds(TDateTime Value, double Seconds) {
    return FromMilliseconds(ToMilliseconds(Value) + static_cast<std::int64_t>(Seconds * 1000));
}

inline TEventItem OnceTask(const std::string& Short, TDateTime Deadline, TDateTime Start) {
    TEventItem item;
    item.ShortText = Short;
    item.Deadline = Deadline;
    item.Start = Start;
    item.Once = true;
    item.AlertPending = true;
    return item;
}

// A weekly task; Days lists ISO weekdays (Monday = 1 ... Sunday = 7).
inline TEventItem WeeklyTask(const std::string& Short, TDateTime Deadline, TDateTime Start,
                             std::initializer_list<int> Days, bool ShowOld = false) {
    TEventItem item;
    item.ShortText = Short;
    item.Deadline = Deadline;
    item.Start = Start;
    item.ByWeekdays = true;
    for (const int d : Days) {
        switch (d) {
        case 1: item.Monday = true; break;
        case 2: item.Tuesday = true; break;
        case 3: item.Wednesday = true; break;
        case 4: item.Thursday = true; break;
        case 5: item.Friday = true; break;
        case 6: item.Saturday = true; break;
        case 7: item.Sunday = true; break;
        default: break;
        }
    }
    item.ShowOld = ShowOld;
    item.AlertPending = true;
    return item;
}

}  // namespace store_test
