// The document pieces of an example's two lists: its start records (a count,
// then 95 bytes each and, for formula records, their four texts) and its
// tool points (a count, then 78 bytes each). Readers refuse a piece whose
// count, texts, kinds or selectors cannot be right and leave `out` as it was.
#pragma once

#include "math/ByteIo.h"
#include "math/DefRec.h"
#include "math/ExmpPointRec.h"

void WriteDefRecPiece(ByteWriter& out, const DefList& list);
bool ReadDefRecPiece(ByteReader& in, DefList& out);
void WritePointListPiece(ByteWriter& out, const ExmpPointList& list);
bool ReadPointListPiece(ByteReader& in, ExmpPointList& out);

// Whether a record's coordinates are given by formulas (its texts are stored).
inline bool HasFormulaTexts(const DefRec& d) { return d.kind > DefRec::FormulaKindOffset; }
