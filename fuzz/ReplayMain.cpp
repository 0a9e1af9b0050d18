// Without libFuzzer (the gcc builds), each target links with this main, which runs it once over
// every file of the folders (or files) it is given, so ./check replays the committed corpora.
// A corpus that went missing or empty fails, rather than passing by testing nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const fs::path& given) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_directory(given, ec)) {
        for (const auto& entry : fs::directory_iterator(given, ec))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    } else if (fs::is_regular_file(given, ec)) {
        files.push_back(given);
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << file.string() << ": cannot be read\n";
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    // A copy of exactly the file's size, so the address sanitizer sees a read past its end.
    std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.data(), input.size());
    return true;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER_OR_FILE...\n";
        return 2;
    }
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::vector<fs::path> files = inputsOf(argv[i]);
        if (files.empty()) {
            std::cerr << argv[i] << ": no inputs there\n";
            return 1;
        }
        for (const fs::path& file : files) {
            if (!replay(file))
                return 1;
            ++count;
        }
    }
    std::cout << count << " inputs replayed\n";
    return 0;
}
