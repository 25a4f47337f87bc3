/*
 * Decides which lines of a surface file take part, before the passes are parsed from them.
 * QR_SurfacePreprocess calls QR_SurfaceResolveConditional until no define conditional remains;
 * each call settles the first one and blanks its directives and dropped lines, and the blanks are
 * erased only at the end. Conditions are looked up among the global defines and the surface's own
 * define text. Light-type conditions are handled separately: one function marks the types that the
 * lines name, the other writes the line list for a single type.
 */
#include "QR_SurfacePreprocess.h"

#include "QR_SurfacePass.h"

#include "QR_Surface.h"
#include "QR_SurfaceGlobalDefines.h"
#include "QR_SurfaceText.h"

#include "QC_Debug.h"

#include <cstring>

namespace
{
	enum : u32
	{
		OPERAND_SIZE = 128, // one "@ifdef" operand, 127 characters
		ARGUMENT_LENGTH = 256,
	};

	const char* const locLightTypes[QR_LIGHT_TYPES] = {"DIR", "PNT", "PRJ"};

	// True when an item of the comma-separated define text equals the name
	// ignoring case (items are not trimmed).
	bool locInDefineText(const std::string& aDefineText, const char* aName)
	{
		size_t start = 0;
		size_t nameLength = std::strlen(aName);
		while (start <= aDefineText.size())
		{
			size_t end = aDefineText.find(',', start);
			if (end == std::string::npos)
				end = aDefineText.size();
			// Equal length is required as well, so FOG does not match the item FOGGY.
			if (end - start == nameLength && QC_CompareNoCaseN(aDefineText.c_str() + start, aName, u32(nameLength)) == 0)
				return true;
			start = end + 1;
		}
		return false;
	}

	bool locNameDefined(const QR_Surface* aSurface, const char* aName)
	{
		if (QR_SurfaceGlobalDefines::HasGlobalDefine(aName))
			return true;
		return aSurface && !aSurface->myDefineText.empty() && locInDefineText(aSurface->myDefineText, aName);
	}

	// False when an operand is longer than its room (the conditional is then
	// malformed); aResultOut holds the expression's value otherwise.
	bool locEvaluate(const QR_Surface* aSurface, const char* anExpression, bool& aResultOut)
	{
		// An expression with both operators is treated as an OR.
		const bool orFlag = std::strstr(anExpression, "||") != nullptr;
		if (!orFlag && !std::strstr(anExpression, "&&"))
		{
			aResultOut = locNameDefined(aSurface, anExpression);
			return true;
		}
		char first[OPERAND_SIZE];
		char second[OPERAND_SIZE];
		const char* text = anExpression;
		aResultOut = false;
		QR_SurfaceWordResult result = QR_SurfaceReadWord(text, first, OPERAND_SIZE);
		if (result == QR_SURFACE_WORD_TOO_LONG)
			return false;
		// The operator needs a blank on both sides. Without them the expression is false, not
		// malformed.
		if (result == QR_SURFACE_WORD_NONE || !QR_SurfaceMatch(text, orFlag ? " || " : " && "))
			return true;
		result = QR_SurfaceReadWord(text, second, OPERAND_SIZE);
		if (result == QR_SURFACE_WORD_TOO_LONG)
			return false;
		if (result == QR_SURFACE_WORD_NONE)
			return true;
		bool firstValue = false;
		bool secondValue = false;
		if (!locEvaluate(aSurface, first, firstValue) || !locEvaluate(aSurface, second, secondValue))
			return false;
		aResultOut = orFlag ? (firstValue || secondValue) : (firstValue && secondValue);
		return true;
	}

	// The text before the first ")" in upper case; empty without one.
	std::string locCondition(const std::string& aLine)
	{
		size_t close = aLine.find(')');
		std::string condition = close == std::string::npos ? std::string() : aLine.substr(0, close);
		QR_SurfaceToUpper(condition);
		return condition;
	}
}

void QR_Surface::AddGlobalDefine(const char* aName)
{
	QR_SurfaceGlobalDefines::AddGlobalDefine(aName);
}

bool QR_Surface::RemoveGlobalDefine(const char* aName)
{
	return QR_SurfaceGlobalDefines::RemoveGlobalDefine(aName);
}

bool QR_Surface::IsDefined(const char* anExpression) const
{
	bool result = false;
	// An overlong operand simply counts as not defined here, while QR_SurfaceResolveConditional
	// reports it as malformed.
	return locEvaluate(this, anExpression, result) && result;
}

s32 QR_SurfaceResolveConditional(std::vector<std::string>& aLines, const QR_Surface* aSurface)
{
	size_t first = 0;
	while (first < aLines.size() && !QR_SurfaceStartsWithNoCase(aLines[first], "@if"))
		++first;
	if (first == aLines.size())
		return 1;

	const std::string& directive = aLines[first];
	size_t blank = 0;
	// The cast keeps bytes above 127 part of the word where char is signed. For "@ifdef FOG" the
	// scan stops at 6 and the argument is FOG.
	while (blank < directive.size() && u8(directive[blank]) >= 33)
		++blank;
	std::string argument = QR_SurfaceTrim(directive.substr(blank)).substr(0, ARGUMENT_LENGTH);

	bool dropFlag = false;
	bool defined = false;
	if (QR_SurfaceStartsWithNoCase(directive, "@ifdef") || QR_SurfaceStartsWithNoCase(directive, "@ifndef"))
	{
		if (!locEvaluate(aSurface, argument.c_str(), defined))
		{
			QC_LOG("Surface %s: an operand of \"%s\" is too long", aSurface ? aSurface->myName.c_str() : "",
				directive.substr(0, 64).c_str());
			return -1;
		}
		dropFlag = QR_SurfaceStartsWithNoCase(directive, "@ifdef") ? !defined : defined;
	}
	else
		return -1;
	// Blanking the directive is what lets the caller's loop end, since the next call no longer
	// finds it.
	aLines[first].clear();

	s32 depth = 1;
	for (size_t i = first + 1; i < aLines.size(); ++i)
	{
		std::string& line = aLines[i];
		// Only directives at depth 1 belong to this conditional. Nested ones in kept lines stay
		// for a later call.
		if (depth == 1 && QR_SurfaceStartsWithNoCase(line, "@endif"))
		{
			line.clear();
			return 0;
		}
		if (depth == 1 && QR_SurfaceStartsWithNoCase(line, "@else"))
		{
			line.clear();
			// With FOG undefined, "@ifdef FOG" starts by dropping; here that flips, and the lines
			// up to "@endif" are kept.
			dropFlag = !dropFlag;
		}
		// Counted before the line may be blanked, so that a nested "@endif" in a dropped part does
		// not end this conditional.
		if (QR_SurfaceStartsWithNoCase(line, "@if"))
			++depth;
		else if (QR_SurfaceStartsWithNoCase(line, "@endif"))
			--depth;
		if (dropFlag)
			line.clear();
	}
	// No "@endif" was found. The lines blanked so far stay blank.
	return -1;
}

bool QR_SurfacePreprocess(std::vector<std::string>& aLines, const QR_Surface* aSurface)
{
	s32 result = 0;
	while (result == 0)
		result = QR_SurfaceResolveConditional(aLines, aSurface);
	// Runs backwards so that erasing does not shift lines still to be visited. Lines that were
	// empty from the start go too.
	for (size_t i = aLines.size(); i-- > 0;)
		if (aLines[i].empty())
			aLines.erase(aLines.begin() + s64(i));
	return result == 1;
}

void QR_SurfaceFindLightTypes(const std::vector<std::string>& aLines, u8 aMarks[QR_LIGHT_TYPES], s32& aCountOut)
{
	for (const std::string& line : aLines)
	{
		// Also matches "$ifnot": a type named there needs its own version, because it lacks those
		// lines.
		if (!QR_SurfaceStartsWithNoCase(line, "$if"))
			continue;
		std::string condition = locCondition(line);
		for (s32 type = 0; type < QR_LIGHT_TYPES; ++type)
			if (QR_SurfaceContains(condition, locLightTypes[type]))
				aMarks[type] = 1;
	}
	aCountOut = 0;
	// Counts marks set by earlier calls too, so the caller must initialise aMarks.
	for (s32 type = 0; type < QR_LIGHT_TYPES; ++type)
		aCountOut += aMarks[type] ? 1 : 0;
}

void QR_SurfaceFilterLightType(const char* aType, const std::vector<std::string>& aLines,
	std::vector<std::string>& aLinesOut)
{
	std::string type = aType;
	QR_SurfaceToUpper(type);
	aLinesOut.clear();
	for (size_t i = 0; i < aLines.size(); ++i)
	{
		const std::string& line = aLines[i];
		if (!QR_SurfaceStartsWithNoCase(line, "$if"))
		{
			aLinesOut.push_back(line);
			continue;
		}
		std::string condition = locCondition(line);
		// The empty type matches nothing, so the base version drops "$if" lines and keeps "$ifnot"
		// ones.
		const bool matchFlag = !type.empty() && QR_SurfaceContains(condition, type.c_str());
		const bool keepFlag = QR_SurfaceStartsWithNoCase(line, "$ifnot") ? !matchFlag : matchFlag;
		if (i + 1 < aLines.size() && QR_SurfaceStartsWith(aLines[i + 1], "{"))
		{
			size_t j = i + 2;
			// The block ends at the first line starting with a closing brace; neither brace line
			// is copied.
			for (; j < aLines.size() && !QR_SurfaceStartsWith(aLines[j], "}"); ++j)
				if (keepFlag)
					aLinesOut.push_back(aLines[j]);
			i = j;
			continue;
		}
		size_t close = line.find(')');
		if (!keepFlag || close == std::string::npos)
			continue;
		// For PNT, "$ifnot(DIR) ZWRITE = ON" leaves "ZWRITE = ON"; for DIR it leaves nothing.
		std::string rest = QR_SurfaceTrim(line.substr(close + 1));
		if (!rest.empty())
			aLinesOut.push_back(rest);
	}
}
