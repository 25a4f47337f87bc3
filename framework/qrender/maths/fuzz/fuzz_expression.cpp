// libFuzzer target: any bytes as an expression line of a model template,
// parsed against a context with a variable of every type; the tree is
// evaluated once and deleted. Texts that hold "DO" or "WHILE" (any case) are
// only parsed: nested loops multiply their caps into minutes of evaluation,
// which says nothing about the parser. Built only with -DTVN_FUZZ=ON (make
// fuzz).
#include "QC_Ascii.h"
#include "QR_Expression.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
	bool HoldsLoop(const std::string& aText)
	{
		for (size_t i = 0; i < aText.size(); ++i)
		{
			if (QC_CompareNoCaseN(aText.c_str() + i, "DO", 2) == 0 || QC_CompareNoCaseN(aText.c_str() + i, "WHILE", 5) == 0)
				return true;
		}
		return false;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static float ourTime = 12.5f;
	static float ourElapsed = 0.02f;
	static u8 ourByte = 0;
	static s32 ourInt = 0;
	static double ourDouble = 0.0;
	static QR_ExpContext* ourContext = [] {
		QR_ExpContext* context = QR_ExpContext::Create();
		context->AddVariable("TIME", &ourTime);
		context->AddVariable("ETIME", &ourElapsed);
		context->AddVariable("BYTE", &ourByte, QR_EXP_VAR_BYTE);
		context->AddVariable("INT", &ourInt, QR_EXP_VAR_INT);
		context->AddVariable("DOUBLE", &ourDouble, QR_EXP_VAR_DOUBLE);
		return context;
	}();

	// The parser reads up to the first NUL, as it reads a line of a file.
	std::string text(reinterpret_cast<const char*>(aData), aSize);
	text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
	const bool evaluateFlag = !HoldsLoop(text);
	QR_ExpFunc* tree = nullptr;
	char* end = ourContext->Parse(text.data(), tree);
	if (end && (end < text.data() || end > text.data() + text.size()))
		__builtin_trap();
	if (tree && evaluateFlag)
		tree->Evaluate();
	delete tree;
	return 0;
}
