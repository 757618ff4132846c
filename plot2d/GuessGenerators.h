// The hidden equations of the guess-my-equation game: fourteen families of
// y = f(x), each drawn from small random integers, written in the formula
// language, with the view that shows the interesting part of the graph and
// the asymptotes to draw. Pure: the random draws, the plot area's shape and
// the stop key come in from the caller, so a scripted run is exact.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "math/Geometry.h"
#include "shell/SettingsFile.h"

namespace guess {

inline constexpr int kFamilyCount = 14;
inline constexpr int kMinDegree = 1;
inline constexpr int kMaxDegree = 8;
// Attempts of the polynomial search and of the exponential retry before the
// fixed fallback (without a key nothing else would end them).
inline constexpr int kPolynomialAttempts = 20000;
inline constexpr int kExponentialAttempts = 2000;
// Redraws of one random choice before an attempt gives up.
inline constexpr int kRedrawLimit = 1000;

// Index 0: the absolute-value option; k = 1..14: family k may come up.
using FamilyFlags = std::array<bool, kFamilyCount + 1>;

struct Settings {
  FamilyFlags flags{};
  int minDegree = 2;
  int maxDegree = 2;
  // Entry k of flags: 0 the absolute-value option, 1..14 family k.
  bool On(int k) const { return flags[static_cast<std::size_t>(k)]; }
  void Set(int k, bool on) { flags[static_cast<std::size_t>(k)] = on; }
  bool AbsOption() const { return On(0); }
  bool AnyFamily() const {
    for (int k = 1; k <= kFamilyCount; ++k)
      if (On(k)) return true;
    return false;
  }
};

// What a generator needs from its window.
struct Env {
  // rand() of the program's generator (0 .. 2^31 - 1).
  std::function<std::int32_t()> rand;
  // Polled once per attempt of the polynomial search: true stops it.
  std::function<bool()> stop;
  // The plot area in pixels; the y half-height of a view with square
  // scales is halfWidth * height / width.
  std::int32_t width = 501;
  std::int32_t height = 501;
};

// The view a generator asks for: centre and x half-width with square scales,
// the y half-height raised to at least minHalfHeight when that is above 0.
struct View {
  LdPoint2 centre{};
  long double halfWidth = 0;
  long double minHalfHeight = 0;
};

struct Result {
  std::string text;
  bool viewSet = false;  // false: the window keeps its view
  View view;
  std::vector<long double> vertical;    // lines x = c
  std::vector<long double> horizontal;  // lines y = c
};

// Exponents e(k) of the factors (x - k), k = -4..4 at index k + 4; negative
// ones are in the denominator.
using FactorSet = std::array<std::int16_t, 9>;

class Generator {
 public:
  Generator(const Settings& settings, Env env) : settings_(settings), env_(std::move(env)) {}

  // The family of a new equation: drawn among the families that are on
  // (family 3 when none is).
  int ChooseFamily();
  // A new hidden equation of `family` (1..14).
  Result Make(int family);

  // ---- the pieces, public for their tests
  Result MakePolynomial(bool polynomial);
  Result MakeLinear();
  Result MakeShiftedQuadratic();
  Result MakeTrig(int family);
  // False when the value at 0 is outside the view (the caller draws again).
  bool MakeExponential(Result& out);
  Result MakeLog(int family);
  Result MakePower();
  // False when the redraws ran out.
  bool MakeFactors(FactorSet& e, bool polynomial, int n, int& smallest, int& largest);
  bool AcceptFactors(const FactorSet& e, int smallest, int largest, long double& ymin, long double& ymax,
                     std::int64_t& p, std::int64_t& q) const;
  static long double EvalFactors(const FactorSet& e, long double x);
  static void FactorProduct(const FactorSet& e, std::int64_t& p, std::int64_t& q);
  static std::string FactorsToText(const FactorSet& e, std::vector<long double>& vertical);
  static bool HasOddExponent(const FactorSet& e);
  static void ReduceFraction(std::int64_t& p, std::int64_t& q);

  // The y half-height of a square view of x half-width hw.
  long double SquareHalfHeight(long double hw) const;

 private:
  int R(int n) { return static_cast<int>(env_.rand() % n); }
  int Signed(int v) { return R(2) == 0 ? -v : v; }
  bool AbsOption() const { return settings_.AbsOption(); }

  Settings settings_;
  Env env_;
  bool simpleRoots_ = false;
};

// The 25-sample judge: true when the guess matches the hidden equation.
// Each sample evaluates both at x (false: undefined there); a sample
// defined on one side only is a miss, and at least one sample must be
// defined on both sides.
struct Sample {
  bool defined = false;
  long double value = 0;
};
inline constexpr int kJudgeSamples = 25;
inline constexpr long double kJudgeTolerance = 0.001L;
bool Judge(const std::function<long double()>& drawX, const std::function<Sample(long double)>& hidden,
           const std::function<Sample(long double)>& guess);

// The settings kept in "guess.ini": the 15 flags as "T"/"F" and the degrees.
std::string FlagsToText(const FamilyFlags& flags);
// Flags from a text (missing characters are off); family 1 goes on when no
// family is.
FamilyFlags FlagsFromText(const std::string& text);
// Degrees outside 1 <= min <= max <= 8 become 2..2.
void RepairDegrees(int& minDegree, int& maxDegree);

// The settings in the block of "guess.ini": the flags text in bytes 0..14
// of the first byte array, the degrees in entries 12 and 13 of the first
// int array.
inline constexpr std::size_t kFlagsByteArray = 0;
inline constexpr std::size_t kMinDegreeEntry = 12;
inline constexpr std::size_t kMaxDegreeEntry = 13;
void StoreSettings(const Settings& s, SettingsBlock& block);
// Read back with the flags' and the degrees' repairs.
Settings ReadSettings(const SettingsBlock& block);

}  // namespace guess
