// The jobs that a script or search member queues on the current channel, caught before the
// script thread takes its first step: the member runs while the test holds the job-queue lock
// (inside a member scope, so that the locks are taken in the members' order), the queue is
// copied, and the break flag then ends the script at its first step.
#ifndef MBUSCONTROL_INTERFACE_TESTING_QUEUED_JOBS_H_
#define MBUSCONTROL_INTERFACE_TESTING_QUEUED_JOBS_H_

#include <functional>
#include <string>
#include <vector>

#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus::testing {

// "code/parameter/parameter2/data/data2"; data of bytes (not printable) as hexadecimal digits.
inline std::string DescribeJob(const MBChannelJob& job) {
  std::string data = job.data;
  for (const char c : job.data) {
    if (c < ' ' || c > '~') {
      data =
          BytesToHexAsc(reinterpret_cast<const unsigned char*>(job.data.data()), job.data.size());
      break;
    }
  }
  return std::to_string(job.code) + "/" + std::to_string(job.parameter) + "/" +
         std::to_string(job.parameter2) + "/" + data + "/" + job.data2;
}

// Runs `call` and returns the jobs it queued, then ends the script it started.
inline std::vector<std::string> QueuedJobs(const std::function<void()>& call) {
  MBChannel& channel = *MBusChannelObjects[MBusCurrentChannel];
  std::vector<std::string> jobs;
  {
    MemberScope scope;
    MBusLockGuard lock(MBusLockJobQueue);
    call();
    for (const auto& job : channel.jobQueue) jobs.push_back(DescribeJob(*job));
    channel.scriptBreakFlag = 1;
  }
  WaitFor([&] { return channel.stepNumber == 0; });
  return jobs;
}

}  // namespace mbus::testing

#endif  // MBUSCONTROL_INTERFACE_TESTING_QUEUED_JOBS_H_
