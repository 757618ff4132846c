// The walk that brings derived records up to date after a record changed: one
// pass in index order, so a record derived from a derived record follows its
// parent as long as parents stand first (the inventory keeps them so).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "math/ExmpRec.h"

// Calls recompute(j) for every record j that depends on record `changed`,
// directly or through a chain, in index order; a negative `changed` treats
// every record as changed. Records before `changed` are not visited. A record
// is derived when its derivation code is above 0; a parent index outside
// 0..last counts as none, and so does the second word of a segment's
// end point (it names no example). `recompute` may change the records.
// Whether record i's first parent stands before it, as the inventory keeps
// parents; a damaged document can name the record itself or one after it.
inline bool ParentStandsBefore(const ExmpRec& r, std::int16_t i) { return r.parentA >= 0 && r.parentA < i; }

void WalkDependents(const std::vector<ExmpRec>& records, std::int16_t last, std::int16_t changed,
                    const std::function<void(std::int16_t)>& recompute);
