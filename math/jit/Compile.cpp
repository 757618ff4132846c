#include "math/jit/Compile.h"

#include <utility>

#include "math/jit/CodeMemory.h"
#include "math/jit/ProgramCompiler.h"

namespace jit {
namespace {

// The code's memory, kept as long as the code.
class PlacedCode final : public RealJitCode {
 public:
  PlacedCode(codemem::Placed memory, Made made) : RealJitCode(std::move(made)), memory_(std::move(memory)) {}

 private:
  codemem::Placed memory_;
};

// The compilation that makes the code: with the input read most often and
// ITER's X kept in registers, or, where that failed and may be why (a call
// takes the registers), with them in memory; then again without the records
// no one reads, when that makes the same records.
std::unique_ptr<ProgramCompiler> Compiled(const RealProgram& program, int slot0, int slot1, bool inWindow) {
  bool registers = true;
  auto compiler = std::make_unique<ProgramCompiler>(program, slot0, slot1, registers, inWindow);
  if (!compiler->Compile()) {
    if (!compiler->UsedRegisters()) return nullptr;
    registers = false;
    compiler = std::make_unique<ProgramCompiler>(program, slot0, slot1, registers, inWindow);
    if (!compiler->Compile()) return nullptr;
  }
  if (std::vector<std::uint8_t> unread = compiler->RecordsUnread(); !unread.empty()) {
    auto lean = std::make_unique<ProgramCompiler>(program, slot0, slot1, registers, inWindow, std::move(unread));
    if (lean->Compile() && lean->SameRecords(*compiler)) compiler = std::move(lean);
  }
  return compiler;
}

}  // namespace

std::unique_ptr<RealJitCode> Compile([[maybe_unused]] const RealProgram& program, [[maybe_unused]] int slot0,
                                     [[maybe_unused]] int slot1, [[maybe_unused]] bool inWindow) {
#if defined(__x86_64__)
  const std::unique_ptr<ProgramCompiler> compiler = Compiled(program, slot0, slot1, inWindow);
  if (compiler == nullptr) return nullptr;
  const std::vector<std::uint8_t>& bytes = compiler->Finish();
  codemem::Placed placed = codemem::Placed::Of(bytes.data(), bytes.size());
  if (!placed) return nullptr;
  RealJitCode::Made made;
  made.baked = std::move(compiler->Baked());
  made.bakedCounts = std::move(compiler->BakedCounts());
  made.entry = reinterpret_cast<RealJitCode::Entry>(const_cast<void*>(
      static_cast<const void*>(static_cast<const std::uint8_t*>(placed.Entry()) + compiler->EntryOffset())));
  made.slot[0] = slot0;
  made.slot[1] = slot1;
  made.needsWindow = compiler->NeedsWindow();
  made.staticWork = compiler->StaticWork();
  return std::make_unique<PlacedCode>(std::move(placed), std::move(made));
#else
  return nullptr;
#endif
}

}  // namespace jit
