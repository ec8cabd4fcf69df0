// Runs every given corpus file, and every file of the given corpus folders, through the
// fuzz target once, so the corpus is an ordinary test in every build.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A target's start-up, where it has one (as libFuzzer runs it).
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

void Replay(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

// The files replayed, or -1 when the path is neither a file nor a readable folder.
int ReplayPath(const std::filesystem::path& path)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        Replay(path);
        return 1;
    }
    std::filesystem::recursive_directory_iterator entries(path, error);
    if (error)
        return -1;
    int replayed = 0;
    for (const auto& entry : entries) {
        if (entry.is_regular_file(error)) {
            Replay(entry.path());
            ++replayed;
        }
    }
    return replayed;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int passed = 0;
    for (int i = 1; i < argc; ++i) {
        const int replayed = ReplayPath(argv[i]);
        if (replayed < 0) {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 1;
        }
        passed += replayed;
    }
    std::printf("%d passed, 0 failed\n", passed);
    return passed > 0 ? 0 : 1;
}
