// A name that is a regular file one moment and a FIFO the next, swapped as
// fast as the host allows: code that checks a name and then opens it will
// sooner or later open the FIFO, and an open that blocks waits for ever.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_support {

class FifoSwapper {
 public:
  FifoSwapper(const std::filesystem::path& folder, const std::string& name, const std::string& regularBytes)
      : regular_(folder / "regular.tpl"), fifo_(folder / "fifo.tpl"), next_(folder / "next.tmp"), name_(folder / name) {
    for (const auto& p : {regular_, fifo_, next_, name_}) std::filesystem::remove(p);
    std::ofstream(regular_, std::ios::binary) << regularBytes;
    std::filesystem::copy_file(regular_, name_);
    if (mkfifo(fifo_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    swapper_ = std::thread([this] {
      for (int i = 0; !stop_; ++i)
        if (link((i % 2 ? fifo_ : regular_).c_str(), next_.c_str()) == 0 && rename(next_.c_str(), name_.c_str()) == 0)
          ++swaps_;
    });
  }
  ~FifoSwapper() { Stop(); }
  FifoSwapper(const FifoSwapper&) = delete;
  FifoSwapper& operator=(const FifoSwapper&) = delete;

  // Runs action `times` times in a thread of its own while the name keeps
  // changing. False when the runs did not end within a bound that is
  // generous for a loaded machine: one of them waited on the FIFO. A run
  // held in open() is let go before this returns.
  bool RunsUnblocked(int times, const std::function<void()>& action) {
    std::atomic<bool> giveUp{false};
    std::atomic<bool> done{false};
    std::promise<void> finished;
    std::thread runner([&] {
      for (int i = 0; i < times && !giveUp; ++i) action();
      done = true;
      finished.set_value();
    });
    const bool inTime = finished.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    giveUp = true;
    Stop();
    // A writer appearing lets a reader's open() return; a reader, a writer's.
    while (!done) {
      for (int mode : {O_WRONLY, O_RDONLY}) {
        const int fd = open(fifo_.c_str(), mode | O_NONBLOCK);
        if (fd >= 0) close(fd);
      }
      std::this_thread::yield();
    }
    runner.join();
    return inTime;
  }

  int Swaps() const { return swaps_; }

 private:
  void Stop() {
    stop_ = true;
    if (swapper_.joinable()) swapper_.join();
  }

  std::filesystem::path regular_, fifo_, next_, name_;
  std::atomic<bool> stop_{false};
  std::atomic<int> swaps_{0};
  std::thread swapper_;
};

}  // namespace testing_support
