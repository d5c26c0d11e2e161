// Linked into every test and benchmark program. Qt makes $TMPDIR/runtime-<user> for a
// program started without XDG_RUNTIME_DIR (as CI, cron and runuser start one) and leaves
// it there: a test or benchmark program started so, and every program it starts, gets
// a runtime directory of its own instead, removed as it ends.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class own_runtime_dir {
public:
    own_runtime_dir()
    {
        if (const char *set = std::getenv("XDG_RUNTIME_DIR"); set && *set)
            return;
        std::error_code no_tmp;
        std::string pattern = (std::filesystem::temp_directory_path(no_tmp) / "vx46r-test-runtime-XXXXXX").string();
        if (no_tmp || !::mkdtemp(pattern.data()))
            return;
        path_ = pattern;
        ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~own_runtime_dir()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    own_runtime_dir(const own_runtime_dir &) = delete;
    own_runtime_dir &operator=(const own_runtime_dir &) = delete;

private:
    std::string path_;
};

const own_runtime_dir runtime_dir;

}  // namespace
