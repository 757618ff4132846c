// The assembler's encodings: each instruction form against its bytes, as
// an assembler writes them (the text is what `objdump -M intel` reads back).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "math/jit/Assembler.h"

namespace {

using jit::Assembler;
using jit::Mem;
using jit::X87Op;
using namespace jit;  // registers and condition codes

// Joins the bytes as lowercase two-digit pairs with one space between them, and gives an empty
// string for no bytes. The tests compare these strings as text, so the expected bytes in the
// tables must keep exactly this form.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    // Exactly enough for the longest piece: a space, two digits and the terminating null.
    char two[4];
    std::snprintf(two, sizeof two, "%s%02x", out.empty() ? "" : " ", b);
    out += two;
  }
  return out;
}

// One row of a table. emit makes the instruction and bytes is what it must give, while text is
// only printed when they differ and is itself never assembled or checked.
struct Encoding {
  const char* text;
  std::function<void(Assembler&)> emit;
  const char* bytes;
};

// Gives each row an Assembler of its own, so its bytes start at offset 0 and nothing from an
// earlier row can show up in them. EXPECT rather than ASSERT lets the rows after a failing one
// still run.
void ExpectEncodings(const std::vector<Encoding>& table) {
  for (const Encoding& e : table) {
    Assembler a;
    e.emit(a);
    EXPECT_EQ(Hex(a.Code()), e.bytes) << e.text;
  }
}

// Pairs low registers with R8 to R15, since the high ones need an extra bit in a prefix: push rbx
// is 53, but push r15 is 41 57. Immediates are little-endian, so -2 in MovImm32 becomes fe ff ff
// ff.
TEST(AssemblerTest, GeneralPurposeRegisters) {
  // The rows fix the choice of form as well as the operation. Add64Imm8 has a one-byte immediate
  // (83), while Cmp64Imm spends four (81) even on 32. Cmp32Imm and Test8Imm take the shorter
  // accumulator opcodes for RAX (3d, a8), but And32Imm keeps the general form there (81 e0). Code
  // that counts on instruction lengths depends on these choices.
  ExpectEncodings({
      {"push rbx", [](Assembler& a) { a.Push(RBX); }, "53"},
      {"push r15", [](Assembler& a) { a.Push(R15); }, "41 57"},
      {"pop r12", [](Assembler& a) { a.Pop(R12); }, "41 5c"},
      {"ret", [](Assembler& a) { a.Ret(); }, "c3"},
      {"int3", [](Assembler& a) { a.Int3(); }, "cc"},
      {"mov eax, 0xfffffffe", [](Assembler& a) { a.MovImm32(RAX, -2); }, "b8 fe ff ff ff"},
      {"mov r9d, 0x7", [](Assembler& a) { a.MovImm32(R9, 7); }, "41 b9 07 00 00 00"},
      {"movabs rcx, 0x4000000000000000", [](Assembler& a) { a.MovImm64(RCX, std::uint64_t{1} << 62); },
       "48 b9 00 00 00 00 00 00 00 40"},
      {"movabs r8, 0x1122334455667788", [](Assembler& a) { a.MovImm64(R8, 0x1122334455667788u); },
       "49 b8 88 77 66 55 44 33 22 11"},
      {"mov rbx, rdi", [](Assembler& a) { a.Mov64(RBX, RDI); }, "48 8b df"},
      {"mov rax, r12", [](Assembler& a) { a.Mov64(RAX, R12); }, "49 8b c4"},
      {"add r14, rax", [](Assembler& a) { a.Add64(R14, RAX); }, "4c 03 f0"},
      {"sub rax, rbp", [](Assembler& a) { a.Sub64(RAX, RBP); }, "48 2b c5"},
      {"or rcx, rax", [](Assembler& a) { a.Or64(RCX, RAX); }, "48 0b c8"},
      {"cmp r12, r13", [](Assembler& a) { a.Cmp64(R12, R13); }, "4d 3b e5"},
      {"test rdx, rdx", [](Assembler& a) { a.Test64(RDX, RDX); }, "48 85 d2"},
      {"xor eax, eax", [](Assembler& a) { a.Xor32(RAX, RAX); }, "33 c0"},
      {"cmp r8b, r9b", [](Assembler& a) { a.Cmp8(R8, R9); }, "45 3a c1"},
      {"imul rax, rax, 0x12c", [](Assembler& a) { a.Imul64(RAX, RAX, 300); }, "48 69 c0 2c 01 00 00"},
      {"inc r12", [](Assembler& a) { a.Inc64(R12); }, "49 ff c4"},
      {"shr rdx, 1", [](Assembler& a) { a.Shr64By1(RDX); }, "48 d1 ea"},
      {"shr ecx, 1", [](Assembler& a) { a.Shr32By1(RCX); }, "d1 e9"},
      {"shl rax, 0x4", [](Assembler& a) { a.Shl64(RAX, 4); }, "48 c1 e0 04"},
      {"add r15, 0x10", [](Assembler& a) { a.Add64Imm8(R15, 16); }, "49 83 c7 10"},
      {"add rsp, 0x1a0", [](Assembler& a) { a.Add64Imm(RSP, 0x1a0); }, "48 81 c4 a0 01 00 00"},
      {"sub rsp, 0x1a0", [](Assembler& a) { a.Sub64Imm(RSP, 0x1a0); }, "48 81 ec a0 01 00 00"},
      {"cmp rbp, 0x20", [](Assembler& a) { a.Cmp64Imm(RBP, 32); }, "48 81 fd 20 00 00 00"},
      {"and eax, 0x7fff", [](Assembler& a) { a.And32Imm(RAX, 0x7fff); }, "81 e0 ff 7f 00 00"},
      {"cmp ecx, 0x40", [](Assembler& a) { a.Cmp32Imm(RCX, 64); }, "81 f9 40 00 00 00"},
      {"cmp eax, 0xffff", [](Assembler& a) { a.Cmp32Imm(RAX, 0xffff); }, "3d ff ff 00 00"},
      {"and cl, 0x1", [](Assembler& a) { a.And8Imm(RCX, 1); }, "80 e1 01"},
      {"or cl, 0x2", [](Assembler& a) { a.Or8Imm(RCX, 2); }, "80 c9 02"},
      {"test al, 0x1", [](Assembler& a) { a.Test8Imm(RAX, 1); }, "a8 01"},
      {"test dl, 0x1", [](Assembler& a) { a.Test8Imm(RDX, 1); }, "f6 c2 01"},
      {"seta cl", [](Assembler& a) { a.Setcc(cc::Above, RCX); }, "0f 97 c1"},
      {"setb r9b", [](Assembler& a) { a.Setcc(cc::Below, R9); }, "41 0f 92 c1"},
      {"cmove eax, ecx", [](Assembler& a) { a.Cmovcc32(cc::Equal, RAX, RCX); }, "0f 44 c1"},
      {"movzx eax, al", [](Assembler& a) { a.Movzx8(RAX, RAX); }, "0f b6 c0"},
      {"call rax", [](Assembler& a) { a.CallReg(RAX); }, "ff d0"},
  });
}

// Every memory operand takes a 32-bit displacement, whatever its base.
TEST(AssemblerTest, MemoryOperands) {
  ExpectEncodings({
      {"mov cl, BYTE PTR [rax+r12*1+0x0]",
       [](Assembler& a) {
         // R12 as index needs the prefix 42: its low three bits are 100, which without that prefix
         // bit would mean no index at all.
         a.Load8(RCX, Mem{RAX, R12});
       },
       "42 8a 8c 20 00 00 00 00"},
      {"mov eax, DWORD PTR [rsp+0x100]",
       [](Assembler& a) {
         // Mem takes base, index and displacement, and -1 stands for no index. A base of RSP costs
         // an extra byte, the 24 after the ModRM byte, because its register number in ModRM
         // announces a SIB byte instead of naming a base.
         a.Load32(RAX, Mem{RSP, -1, 0x100});
       },
       "8b 84 24 00 01 00 00"},
      {"mov r12, QWORD PTR [rbx+0x20]",
       [](Assembler& a) {
         // The prefix is 4c, not 48, because R12 is the register operand here; a high base, as R14
         // below, sets a different bit.
         a.Load64(R12, Mem{RBX, -1, 0x20});
       },
       "4c 8b a3 20 00 00 00"},
      {"mov eax, DWORD PTR [rcx+0x0]", [](Assembler& a) { a.Load32(RAX, Mem{RCX}); }, "8b 81 00 00 00 00"},
      {"movzx ecx, BYTE PTR [rsp+0x0]", [](Assembler& a) { a.LoadZx8(RCX, Mem{RSP}); }, "0f b6 8c 24 00 00 00 00"},
      {"movzx eax, WORD PTR [r14+0x8]",
       [](Assembler& a) {
         a.LoadZx16(RAX, Mem{R14, -1, 8});
       },
       "41 0f b7 86 08 00 00 00"},
      {"movsx eax, WORD PTR [rcx+0x0]", [](Assembler& a) { a.LoadSx16(RAX, Mem{RCX}); }, "0f bf 81 00 00 00 00"},
      {"movsxd rax, DWORD PTR [rcx+0x0]", [](Assembler& a) { a.LoadSx32(RAX, Mem{RCX}); }, "48 63 81 00 00 00 00"},
      {"lea ecx, [rax-0x3fdf]",
       [](Assembler& a) {
         // A negative displacement is stored in two's complement: -0x3fdf is 0xffffc021, hence 21
         // c0 ff ff.
         a.Lea32(RCX, Mem{RAX, -1, -0x3fdf});
       },
       "8d 88 21 c0 ff ff"},
      {"lea rdi, [rsp+0x60]",
       [](Assembler& a) {
         a.Lea64(RDI, Mem{RSP, -1, 0x60});
       },
       "48 8d bc 24 60 00 00 00"},
      {"mov BYTE PTR [rsp+0x14], cl",
       [](Assembler& a) {
         // Stores name the memory operand first, as the destination, the reverse of the loads
         // above.
         a.Store8(Mem{RSP, -1, 0x14}, RCX);
       },
       "88 8c 24 14 00 00 00"},
      {"mov WORD PTR [rcx+0x0], ax", [](Assembler& a) { a.Store16(Mem{RCX}, RAX); }, "66 89 81 00 00 00 00"},
      {"mov DWORD PTR [rsp+0xa0], eax",
       [](Assembler& a) {
         a.Store32(Mem{RSP, -1, 0xa0}, RAX);
       },
       "89 84 24 a0 00 00 00"},
      {"mov QWORD PTR [rbx+0x38], rax",
       [](Assembler& a) {
         a.Store64(Mem{RBX, -1, 0x38}, RAX);
       },
       "48 89 83 38 00 00 00"},
      {"mov BYTE PTR [rax+0x0], 0x1", [](Assembler& a) { a.Store8Imm(Mem{RAX}, 1); }, "c6 80 00 00 00 00 01"},
      {"mov DWORD PTR [rcx+0x0], 0xffffffff", [](Assembler& a) { a.Store32Imm(Mem{RCX}, -1); },
       "c7 81 00 00 00 00 ff ff ff ff"},
      {"add QWORD PTR [rsp+0x20], rax",
       [](Assembler& a) {
         // With memory as the destination the opcode is 01, where Add64 between registers uses 03.
         // The To in the name marks this direction, as in Or8To below.
         a.Add64To(Mem{RSP, -1, 0x20}, RAX);
       },
       "48 01 84 24 20 00 00 00"},
      {"and cl, BYTE PTR [rdx+0x0]", [](Assembler& a) { a.And8(RCX, Mem{RDX}); }, "22 8a 00 00 00 00"},
      {"or BYTE PTR [rsp+0x14], cl",
       [](Assembler& a) {
         a.Or8To(Mem{RSP, -1, 0x14}, RCX);
       },
       "08 8c 24 14 00 00 00"},
      {"cmp eax, DWORD PTR [rsp+0xa8]",
       [](Assembler& a) {
         // The register is the left operand of the comparison (3b), so conditions tested
         // afterwards read as register against memory.
         a.Cmp32(RAX, Mem{RSP, -1, 0xa8});
       },
       "3b 84 24 a8 00 00 00"},
      {"cmp rax, QWORD PTR [rbx+0x30]",
       [](Assembler& a) {
         a.Cmp64(RAX, Mem{RBX, -1, 0x30});
       },
       "48 3b 83 30 00 00 00"},
      {"cmp BYTE PTR [rsp+0x14], 0x0",
       [](Assembler& a) {
         // The immediate follows the displacement: 14 00 00 00 is the offset and the last 00 the
         // value compared.
         a.Cmp8Imm(Mem{RSP, -1, 0x14}, 0);
       },
       "80 bc 24 14 00 00 00 00"},
      {"cmp DWORD PTR [rsp+0xa8], 0xffffffff",
       [](Assembler& a) {
         // The one-byte immediate is sign-extended, so ff compares with 0xffffffff. Cmp32Imm below
         // writes all four bytes instead.
         a.Cmp32Imm8(Mem{RSP, -1, 0xa8}, -1);
       },
       "83 bc 24 a8 00 00 00 ff"},
      {"cmp DWORD PTR [rax+0x0], 0x3", [](Assembler& a) { a.Cmp32Imm(Mem{RAX}, 3); }, "81 b8 00 00 00 00 03 00 00 00"},
      {"test BYTE PTR [rsp+0x0], 0x1", [](Assembler& a) { a.Test8Imm(Mem{RSP}, 1); }, "f6 84 24 00 00 00 00 01"},
  });
}

// Operands are stack positions counted from the top, so the same number names another register
// after a push or a pop.
TEST(AssemblerTest, X87) {
  // In the FArith family the flag tells whether st(0) is the left operand. Sub with true and 2 is
  // st(0) - st(2), with false st(2) - st(0). The popping forms keep that meaning though the result
  // goes to st(1): Sub with false is fsubp, st(1) - st(0), and Div with true is fdivrp, st(0) /
  // st(1). Fcmov has its three conditions under da and their opposites under db with the same
  // second byte.
  ExpectEncodings({
      {"fld st(3)", [](Assembler& a) { a.Fld(3); }, "d9 c3"},
      {"fstp st(0)", [](Assembler& a) { a.Fstp(0); }, "dd d8"},
      {"fxch st(2)", [](Assembler& a) { a.Fxch(2); }, "d9 ca"},
      {"fucomi st, st(1)", [](Assembler& a) { a.Fucomi(1); }, "db e9"},
      {"fucomip st, st(3)", [](Assembler& a) { a.Fucomip(3); }, "df eb"},
      {"fcmovb st, st(1)", [](Assembler& a) { a.Fcmov(cc::Below, 1); }, "da c1"},
      {"fcmove st, st(1)", [](Assembler& a) { a.Fcmov(cc::Equal, 1); }, "da c9"},
      {"fcmovbe st, st(1)", [](Assembler& a) { a.Fcmov(cc::BelowEq, 1); }, "da d1"},
      {"fcmovnb st, st(1)", [](Assembler& a) { a.Fcmov(cc::AboveEq, 1); }, "db c1"},
      {"fcmovne st, st(1)", [](Assembler& a) { a.Fcmov(cc::NotEqual, 1); }, "db c9"},
      {"fcmovnbe st, st(1)", [](Assembler& a) { a.Fcmov(cc::Above, 1); }, "db d1"},
      {"fabs", [](Assembler& a) { a.Fabs(); }, "d9 e1"},
      {"fchs", [](Assembler& a) { a.Fchs(); }, "d9 e0"},
      {"fsqrt", [](Assembler& a) { a.Fsqrt(); }, "d9 fa"},
      {"frndint", [](Assembler& a) { a.Frndint(); }, "d9 fc"},
      {"fldz", [](Assembler& a) { a.Fldz(); }, "d9 ee"},
      {"fld1", [](Assembler& a) { a.Fld1(); }, "d9 e8"},
      {"fsub st, st(2)", [](Assembler& a) { a.FArith(X87Op::Sub, true, 2); }, "d8 e2"},
      {"fsubr st, st(2)", [](Assembler& a) { a.FArith(X87Op::Sub, false, 2); }, "d8 ea"},
      {"fdivr st, st(1)", [](Assembler& a) { a.FArith(X87Op::Div, false, 1); }, "d8 f9"},
      {"fmul st, st(0)", [](Assembler& a) { a.FArith(X87Op::Mul, true, 0); }, "d8 c8"},
      {"fmul st(1), st", [](Assembler& a) { a.FArithTo(X87Op::Mul, true, 1); }, "dc c9"},
      {"fsubp st(1), st", [](Assembler& a) { a.FArithPop(X87Op::Sub, false, 1); }, "de e9"},
      {"fdivrp st(1), st", [](Assembler& a) { a.FArithPop(X87Op::Div, true, 1); }, "de f1"},
      {"faddp st(1), st", [](Assembler& a) { a.FArithPop(X87Op::Add, false, 1); }, "de c1"},
      {"fld TBYTE PTR [r14+0x0]", [](Assembler& a) { a.Fld80(Mem{R14}); }, "41 db ae 00 00 00 00"},
      {"fstp TBYTE PTR [rax+rcx*1+0x0]",
       [](Assembler& a) {
         // Base and index are both low registers, so no prefix is needed; the SIB byte 08 holds
         // RCX as index and RAX as base.
         a.Fstp80(Mem{RAX, RCX});
       },
       "db bc 08 00 00 00 00"},
      {"fild QWORD PTR [rsp+0x28]",
       [](Assembler& a) {
         a.Fild64(Mem{RSP, -1, 0x28});
       },
       "df ac 24 28 00 00 00"},
      {"fistp QWORD PTR [rsp+0xa0]",
       [](Assembler& a) {
         // Shares the opcode df with fild above; only the register field of the ModRM byte (bc
         // against ac) tells the store that pops from the load.
         a.Fistp64(Mem{RSP, -1, 0xa0});
       },
       "df bc 24 a0 00 00 00"},
  });
}

// XMM registers are passed as plain numbers, while Pmovmskb takes a general-purpose register for
// its result.
TEST(AssemblerTest, Sse) {
  ExpectEncodings({
      {"movdqu xmm6, XMMWORD PTR [rax+0x10]",
       [](Assembler& a) {
         a.Movdqu(6, Mem{RAX, -1, 16});
       },
       "f3 0f 6f b0 10 00 00 00"},
      {"movups XMMWORD PTR [rax+0x10], xmm0",
       [](Assembler& a) {
         a.Movups(Mem{RAX, -1, 16}, 0);
       },
       "0f 11 80 10 00 00 00"},
      {"por xmm6, XMMWORD PTR [rax+0x20]",
       [](Assembler& a) {
         // Unlike movdqu and movups, this form of por faults at run time unless its memory operand
         // lies on a sixteen-byte boundary, so whoever emits it must ensure that.
         a.Por(6, Mem{RAX, -1, 32});
       },
       "66 0f eb b0 20 00 00 00"},
      {"por xmm6, xmm0", [](Assembler& a) { a.Por(6, 0); }, "66 0f eb f0"},
      {"pxor xmm6, xmm6", [](Assembler& a) { a.Pxor(6, 6); }, "66 0f ef f6"},
      {"pcmpeqb xmm6, xmm0", [](Assembler& a) { a.Pcmpeqb(6, 0); }, "66 0f 74 f0"},
      {"pmovmskb eax, xmm6", [](Assembler& a) { a.Pmovmskb(RAX, 6); }, "66 0f d7 c6"},
      {"xorps xmm0, xmm0", [](Assembler& a) { a.Xorps(0, 0); }, "0f 57 c0"},
  });
}

// Jumps are patched to their targets, forwards and back; rewritten jumps
// take the short form or the long one.
TEST(AssemblerTest, JumpsReachTheirTargets) {
  Assembler a;
  // Jcc and Jmp return a place to hand to Patch once the target is known. This jump takes the long
  // form, six bytes, so ret lands at 6 and the next instruction at 7.
  const std::size_t forward = a.Jcc(cc::Equal);
  a.Ret();
  a.Patch(forward, a.Size());
  const std::size_t back = a.Jmp();
  a.Patch(back, 0);
  // Displacements count from the end of the jump: 7 - 6 = 1 forwards, and 0 - 12 = -12, f4 ff ff
  // ff, backwards.
  EXPECT_EQ(Hex(a.Code()), "0f 84 01 00 00 00 c3 e9 f4 ff ff ff");
  // The later patch to 0 does not lower this: it still reports 7.
  EXPECT_EQ(a.LastTarget(), 7u);
  // Written over the code: the rest of what was there stays.
  a.WriteShortJump(0, 6);
  a.WriteJump(7, 12);
  // The short jump is two bytes, so its displacement is 6 - 2 = 4 and bytes 2 to 5 keep the old 01
  // 00 00 00, which the jump skips. The long one ends at 12, its own target, hence 0.
  EXPECT_EQ(Hex(a.Code()), "eb 04 01 00 00 00 c3 e9 00 00 00 00");
}

// Constants go to a pool after the code, once each, on sixteen bytes: a
// double where it is exact, else the ten bytes; the instructions read them
// relative to the next instruction.
TEST(AssemblerTest, ThePoolHoldsEachConstantOnceAfterTheCode) {
  // The three instructions take six bytes each, at 0, 6 and 12.
  Assembler a;
  a.FldDouble(a.Constant(2.0L));                        // dd 05 rel32
  a.FldTbyte(a.Constant(0.1L));                         // db 2d rel32
  // Asking for 2.0 again must give the first entry, which the displacements below confirm.
  a.FArithDouble(X87Op::Sub, false, a.Constant(2.0L));  // dc 2d rel32: fsubr qword
  EXPECT_TRUE(a.IsFldDouble(0));
  // The load at 6 reads ten bytes, so it does not count as a load of a double.
  EXPECT_FALSE(a.IsFldDouble(6));
  // The answer is the constant's index in the pool: 2.0 was asked for first.
  EXPECT_EQ(a.PoolReadAt(12), 0);
  EXPECT_EQ(a.PoolReadAt(0), -1);  // not the last instruction that reads the pool
  a.PlacePool();
  // Code 18 bytes, padded to 32; the pool's two values at 32 and 48.
  ASSERT_EQ(a.Size(), 64u);
  // Each displacement leads from the end of its instruction to its constant: 6 + 0x1a = 32, 12 +
  // 0x24 = 48 and 18 + 0x0e = 32.
  EXPECT_EQ(Hex(a.Bytes(0, 18)), "dd 05 1a 00 00 00 db 2d 24 00 00 00 dc 2d 0e 00 00 00");
  // The gap is filled with int3, so control that runs past the code traps.
  EXPECT_EQ(Hex(a.Bytes(18, 32)), "cc cc cc cc cc cc cc cc cc cc cc cc cc cc");
  // The double fills eight bytes and zeros complete its sixteen.
  EXPECT_EQ(Hex(a.Bytes(32, 48)), "00 00 00 00 00 00 00 40 00 00 00 00 00 00 00 00");
  const long double tenth = 0.1L;
  std::vector<std::uint8_t> bytes(16, 0);
  // An x87 long double has ten bytes of value and the rest of its storage is padding of no fixed
  // content, so only ten are copied over the zeros.
  std::memcpy(bytes.data(), &tenth, 10);
  EXPECT_EQ(Hex(a.Bytes(48, 64)), Hex(bytes));
}

// An instruction taken back takes its use of the pool along; a rewritten
// load reads the same constant.
TEST(AssemblerTest, TakingCodeBackForgetsItsConstants) {
  Assembler a;
  a.FldDouble(a.Constant(3.0L));
  a.Fld1();
  a.FldDouble(a.Constant(5.0L));
  // The first load ends at 6 and fld1 at 8, so this cut falls between instructions and drops just
  // the load of 5.0.
  a.Truncate(8);
  // Both forms are six bytes long, so the load is rewritten in place and fld1 does not move.
  a.FldDoubleToArith(0, X87Op::Mul, true);
  a.PlacePool();
  // fmul qword [rip+...] reading 3.0; 5.0 stays in the pool, unread.
  EXPECT_EQ(Hex(a.Bytes(0, 8)), "dc 0d 0a 00 00 00 d9 e8");
  EXPECT_EQ(Hex(a.Bytes(16, 24)), "00 00 00 00 00 00 08 40");
}

}  // namespace
