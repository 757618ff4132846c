// The password is kept as a salted digest; older documents' scrambled
// passwords still turn into the password their owner typed.
#include "platform/Codepage.h"
#include "shell/PasswordDigest.h"

#include <gtest/gtest.h>

namespace {

// Exponents of zero or below give 1. 226 is -1 modulo 227, so an odd power gives 226 again, and
// 3^5 = 243 = 34 * 7 + 5 leaves 5.
TEST(PasswordScramble, ModPowFollowsTheBinaryMethod) {
  EXPECT_EQ(ModPow(5, 0, 227), 1);
  EXPECT_EQ(ModPow(5, -3, 227), 1);
  EXPECT_EQ(ModPow(2, 10, 227), 1024 % 227);
  EXPECT_EQ(ModPow(226, 19, 227), 226);  // (-1)^odd
  EXPECT_EQ(ModPow(3, 5, 7), 5);
}

// 227 is prime, so b^226 leaves 1 for each b from 1 to 226. The exponents multiply to 19 * 119 =
// 2261 = 10 * 226 + 1, so applying both gives b back. Changing one exponent alone would make
// stored passwords unreadable.
TEST(PasswordScramble, NineteenThenOneHundredNineteenGivesEveryByteBack) {
  for (int b = 1; b <= 226; ++b) {
    std::string text(1, static_cast<char>(b));
    ScrambleBytes(text, ScrambleStoreExponent);
    ASSERT_EQ(text.size(), 1u) << b;
    ScrambleBytes(text, ScrambleReadExponent);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), b);
  }
}

TEST(PasswordScramble, StopsAtAZeroReplacement) {
  // 227 leaves 0 modulo 227, and so does any positive power of it. The text ends at that zero:
  // "ab" remains and "cd" is lost.
  std::string text = std::string("ab") + static_cast<char>(227) + "cd";
  ScrambleBytes(text, ScrambleStoreExponent);
  EXPECT_EQ(text.size(), 2u);
}

TEST(PasswordDigest, VerifiesOnlyTheRightPassword) {
  const QString password = QStringLiteral("Contraseña");
  const std::string digest = MakePasswordDigest(password);
  EXPECT_TRUE(digest.starts_with(PasswordDigestPrefix));
  // A lock string in a document holds at most 100 bytes, so a longer digest could not be read
  // back.
  EXPECT_LE(digest.size(), 100u);
  EXPECT_TRUE(IsPasswordDigest(digest));
  EXPECT_EQ(digest.find("Contrase"), std::string::npos);
  EXPECT_TRUE(VerifyPassword(password, digest));
  EXPECT_FALSE(VerifyPassword(QStringLiteral("contraseña"), digest));
  EXPECT_FALSE(VerifyPassword(QStringLiteral("Contrasena"), digest));
  EXPECT_FALSE(VerifyPassword(QString(), digest));
}

// Digests written by earlier versions, and by any other PBKDF2-HMAC-SHA-256,
// keep verifying: the keys below come from an independent implementation.
TEST(PasswordDigest, DigestsOfOtherImplementationsVerify) {
  const QString password = QStringLiteral("Contraseña");
  // The fields after the prefix are the iteration count, the salt and the key, separated by $.
  // Counts of 1 and 4096 both verify, so the count must be taken from the digest and not from a
  // constant; raising the one used for new digests then leaves old documents readable.
  for (const std::string digest :
       {"$pbkdf2-sha256$1$AAECAwQFBgcICQoLDA0ODw$p6Cp3nO5IMYqM5dWJmiyyFGlEgPdw3fIsE8vrN32Lfg",
        "$pbkdf2-sha256$4096$AAECAwQFBgcICQoLDA0ODw$emzAAq7CNQx9H1Dm+YrEdkR0gAoR+AdJNAQ6Se9k8cc"}) {
    EXPECT_TRUE(VerifyPassword(password, digest)) << digest;
    EXPECT_FALSE(VerifyPassword(QStringLiteral("Contrasena"), digest)) << digest;
  }
  EXPECT_TRUE(
      VerifyPassword(QString(), "$pbkdf2-sha256$2$MDEyMzQ1Njc4OWFiY2RlZg$e/OveNLJFLv1WmvW3EUUFeOxB91ggTmzcArmFKZcW4k"));
}

TEST(PasswordDigest, SaltMakesEachDigestDifferent) {
  // Two digests of one password differ, so a password can be checked only with VerifyPassword, not
  // by making a second digest and comparing.
  EXPECT_NE(MakePasswordDigest(QStringLiteral("x")), MakePasswordDigest(QStringLiteral("x")));
}

TEST(PasswordDigest, CharactersOutsideTheCodePageStayDistinct) {
  const std::string digest = MakePasswordDigest(QStringLiteral("пароль"));
  EXPECT_TRUE(VerifyPassword(QStringLiteral("пароль"), digest));
  // A conversion to the code page would turn the six Cyrillic letters into six question marks, and
  // this password would then match. The digest has to be made from the Unicode text.
  EXPECT_FALSE(VerifyPassword(QStringLiteral("??????"), digest));
}

TEST(PasswordDigest, MalformedDigestsAreRefused) {
  const std::string good = MakePasswordDigest(QStringLiteral("a"));
  const std::string tail = good.substr(std::string(PasswordDigestPrefix).size());
  // The cases cover a missing prefix, nothing after the prefix, a count of zero, a count too large
  // for 32 bits, a key cut short, one made longer, and a count that does not start with a digit.
  // VerifyPassword must refuse them itself, without relying on an earlier IsPasswordDigest.
  for (const std::string& bad :
       {std::string("plain"), std::string(PasswordDigestPrefix),
        std::string(PasswordDigestPrefix) + "0$" + tail.substr(7),
        std::string(PasswordDigestPrefix) + "99999999999$AAAA$AAAA", good.substr(0, good.size() - 3), good + "A",
        std::string(PasswordDigestPrefix) + "x" + tail}) {
    EXPECT_FALSE(IsPasswordDigest(bad)) << bad;
    EXPECT_FALSE(VerifyPassword(QStringLiteral("a"), bad)) << bad;
  }
}

TEST(PasswordDigest, ScrambledPasswordBecomesItsDigest) {
  std::string stored = "clave";
  ScrambleBytes(stored, ScrambleStoreExponent);
  const std::string digest = DigestFromScrambled(stored);
  EXPECT_TRUE(VerifyPassword(QStringLiteral("clave"), digest));
  // No password stays an empty string instead of becoming the digest of an empty password, so the
  // two remain distinguishable.
  EXPECT_TRUE(DigestFromScrambled("").empty());

  std::string accented = "\xE1rbol";  // "árbol": 0xE1 is within 1..226
  ScrambleBytes(accented, ScrambleStoreExponent);
  EXPECT_TRUE(VerifyPassword(QStringLiteral("árbol"), DigestFromScrambled(accented)));
}

}  // namespace
