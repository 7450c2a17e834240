#pragma once
// Judged answers as a failing test shows them.

#include "results/RunAnswers.h"

#include <ostream>

inline void PrintTo(const JudgedAnswer& a, std::ostream* out)
{
    *out << a.OperandA << a.Sign << a.OperandB << " typed " << a.Typed << (a.Empty ? " (empty)" : "")
         << (a.Right ? " right" : " wrong") << (a.AidShown ? " aid" : "") << ' ' << a.Milliseconds << " ms";
}
