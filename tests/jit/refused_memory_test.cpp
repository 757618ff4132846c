// Where the system refuses executable memory (a hardened kernel, a
// sandbox), nothing is placed and formulas run in their other forms with
// the same results. The refusal is a seccomp filter in a process of its own
// (a fresh one: this one's blocks would have room).

#include <gtest/gtest.h>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "math/RealForm.h"
#include "math/TInterpreter.h"
#include "math/jit/CodeMemory.h"

namespace {

// From here on this process may map or protect no memory as executable.
bool RefuseExecutableMemory() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_mmap, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_mprotect, 1, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pkey_mprotect, 0, 3),
      // The protection's low bits (little-endian).
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + 2 * sizeof(std::uint64_t)),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, PROT_EXEC, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Whether the filter can be set here (in a child, which then just ends).
bool CanRefuse() {
  const pid_t child = fork();
  if (child == 0) std::_Exit(RefuseExecutableMemory() ? 0 : 1);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool SameBits(const long double& a, const long double& b) { return std::memcmp(&a, &b, 10) == 0; }

// In a fresh process: memory refused, formulas that would compile run one
// point at a time and as batches with the walk's values and results.
void RunWithoutExecutableMemory() {
  if (!RefuseExecutableMemory()) std::_Exit(2);
  const std::uint8_t ret[] = {0xC3};
  if (codemem::Placed::Of(ret, sizeof ret)) std::_Exit(3);
  TInterpreter in;
  in.runsBeforeCode = 0;
  in.simplifyFlag = false;
  const std::vector<long double> xs = {0.5L, -1.25L, 3.0L, 0.0L, 1e-40L, 7.5L};
  for (const char* f : {"3*X^2-SIN(X)/X", "SUM(X^N/N,N,1,6)+ITER(3,X/2+1/X)", "IFPOS(X|X-1,LN(X))+FLOOR(X)"}) {
    if (in.Compile(f) != 0) std::_Exit(4);
    ExprPtr fast = std::move(in.currentTree);
    ExprPtr walked = ExprNode::Clone(fast.get());
    std::vector<long double> walk;
    for (const long double x : xs) {
      long double value[2];
      bool ok[2];
      for (int form = 0; form < 2; ++form) {
        in.fastEvaluation = form == 0;
        in.SetVariable(VarTable::SlotX, x);
        ok[form] = in.Evaluate(form == 0 ? fast.get() : walked.get());
        value[form] = (form == 0 ? fast : walked)->value.re;
      }
      in.fastEvaluation = true;
      if (ok[0] != ok[1] || !SameBits(value[0], value[1])) std::_Exit(5);
      walk.push_back(value[1]);
    }
    std::vector<long double> batch(xs.size());
    EvalPoints points;
    points.count = static_cast<std::int32_t>(xs.size());
    points.slot[0] = VarTable::SlotX;
    points.value[0] = xs.data();
    if (in.EvaluateBatch(fast.get(), points, {batch.data(), nullptr, nullptr}) != points.count) std::_Exit(6);
    for (std::size_t k = 0; k < xs.size(); ++k)
      if (!SameBits(batch[k], walk[k])) std::_Exit(6);
    const RealProgram& p = fast->program->real;
    if (fast->program->jit.For(p, -1, -1, true) != nullptr ||
        fast->program->jit.For(p, VarTable::SlotX, -1, false) != nullptr)
      std::_Exit(7);
  }
  std::_Exit(0);
}

TEST(RefusedMemory, FormulasRunInTheirOtherFormsWhereExecutableMemoryIsRefused) {
  if (!CanRefuse()) GTEST_SKIP() << "seccomp filters are not available here";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWithoutExecutableMemory(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
