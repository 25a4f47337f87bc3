// TV3D_MoodVariable: one parameter of a mood frame (fog start, sun colour,
// the bloom set-up...), by its dotted data path. A decimal keeps one value
// in decimal 0, an RGB colour three in decimals 0..2 on its owner's scale, a
// file-and-text entry a file name and a text with decimals 0 and 1 as the
// owner's parameters. A disabled variable leaves the parameter alone; one
// that uses the environment's parameters gives the owner's own value back.
//
// Read takes one element of a mood change file's "myMoodVariables"; every
// member is optional (a missing one reads empty, 0 or false, and an
// unknown type text reads as a decimal). Names longer than MAX_NAME_LENGTH
// bytes are cut there.
#pragma once

#include "QC_Types.h"

#include <string>

class Ice;

enum TV3D_MoodDataType : s32
{
	MOOD_DATATYPE_DECIMAL = 0,
	MOOD_DATATYPE_RGB = 1,
	MOOD_DATATYPE_FILE_AND_TEXT = 2,
};

class TV3D_MoodVariable
{
public:
	enum : u32
	{
		MAX_NAME_LENGTH = 255,
		MAX_TEXT_LENGTH = 1023,
	};

	TV3D_MoodVariable() = default;
	// Disabled, not using the environment's parameters, decimals 0, no file
	// and no text.
	TV3D_MoodVariable(const char* aName, TV3D_MoodDataType aType);

	// The whole text, byte for byte: the three names give their codes; any
	// other text (or none) gives MOOD_DATATYPE_DECIMAL.
	static TV3D_MoodDataType ParseType(const char* aText);
	// The members of aNode (see the top); a null node reads as all missing.
	void Read(const Ice* aNode);

	std::string myName;
	s32 myType = MOOD_DATATYPE_DECIMAL;
	bool myEnabledFlag = false;
	bool myUseEnvParamsFlag = false;
	f32 myDecimals[3] = {0.0f, 0.0f, 0.0f};
	std::string myFile0;
	std::string myText0;
};
