#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/whole_file.hpp"

using platform::readWholeFile;
namespace fs = std::filesystem;

// Bytes come back exactly (no newline translation, no stop at a zero byte); a file that cannot
// be read gives nothing, while an empty file is still a file with no bytes.
TEST(WholeFileTest, ReadsBytesExactlyAndRefusesWhatIsNotAReadableFile) {
    const fs::path dir = fs::temp_directory_path() / ("tarvok-whole-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.json");
    const std::string bytes("a\r\nb\0c\xff\n", 8);
    std::ofstream(dir / "bytes.bin", std::ios::binary) << bytes;
    std::ofstream(dir / "empty.json", std::ios::binary).flush();

    EXPECT_EQ(readWholeFile(dir / "bytes.bin"), bytes);
    EXPECT_EQ(readWholeFile(dir / "empty.json"), std::string());
    EXPECT_FALSE(readWholeFile(dir / "missing.json").has_value());
    EXPECT_FALSE(readWholeFile(dir / "folder.json").has_value());
    fs::remove_all(dir);
}
