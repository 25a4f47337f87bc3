// TV3D_MoodVariable: construction, the type names and the reading of one
// variable of a mood change file.
#include "TV3D_MoodVariable.h"

#include "Ice.h"

#include <cmath>
#include <cstring>

namespace
{
	// The limit counts bytes, so a cut can fall inside a multi-byte character. Null gives an empty
	// text.
	std::string locBounded(const char* aText, size_t aLimit)
	{
		if (!aText)
			return std::string();
		return std::string(aText, strnlen(aText, aLimit));
	}

	// A value that is no finite number reads 0.
	f32 locDecimal(const Ice* aNode, const char* aName)
	{
		// A NaN or infinity let through here would spread by way of the blend into the output
		// table and from there into later start values.
		const f32 value = Ice::GetMemberValueFloat(Ice::FAIL_LOG, aName, aNode);
		return std::isfinite(value) ? value : 0.0f;
	}
}

TV3D_MoodVariable::TV3D_MoodVariable(const char* aName, TV3D_MoodDataType aType)
	: myName(locBounded(aName, MAX_NAME_LENGTH))
	, myType(aType)
{
}

TV3D_MoodDataType TV3D_MoodVariable::ParseType(const char* aText)
{
	if (!aText)
		return MOOD_DATATYPE_DECIMAL;
	if (std::strcmp(aText, "MOOD_DATATYPE_RGB") == 0)
		return MOOD_DATATYPE_RGB;
	if (std::strcmp(aText, "MOOD_DATATYPE_FILE_AND_TEXT") == 0)
		return MOOD_DATATYPE_FILE_AND_TEXT;
	return MOOD_DATATYPE_DECIMAL;
}

void TV3D_MoodVariable::Read(const Ice* aNode)
{
	// The constructor cuts names at the same limit, so a long name read from a file still matches
	// the same name registered in code.
	myName = locBounded(Ice::GetMemberValue(aNode, "myName", Ice::FAIL_LOG), MAX_NAME_LENGTH);
	myType = ParseType(Ice::GetMemberValue(aNode, "myType", Ice::FAIL_LOG));
	// Any non-zero number sets the flag, -1 included.
	myEnabledFlag = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myEnableFlag", aNode) != 0;
	myUseEnvParamsFlag = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myUseEnvParamsFlag", aNode) != 0;
	myDecimals[0] = locDecimal(aNode, "myDecimal0");
	myDecimals[1] = locDecimal(aNode, "myDecimal1");
	myDecimals[2] = locDecimal(aNode, "myDecimal2");
	myFile0 = locBounded(Ice::GetMemberValue(aNode, "myFile0", Ice::FAIL_LOG), MAX_TEXT_LENGTH);
	myText0 = locBounded(Ice::GetMemberValue(aNode, "myText0", Ice::FAIL_LOG), MAX_TEXT_LENGTH);
}
