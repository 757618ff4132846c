// What a level of the level-curve window is asked for: trace slowly
// (showing each step), search until 'S' instead of a fixed number of
// attempts, search for new curves now (else only the stored ones are
// drawn), and draw only the stored curves of the current level (else every
// stored level of the coordinate).
#pragma once

struct LevelRequest {
  bool slowTrace = false;
  bool endlessSearch = false;
  bool searchNow = false;
  bool currentOnly = false;
};
