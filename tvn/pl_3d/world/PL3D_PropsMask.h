// The props mask commands "GeneratePropsMask" and "GeneratePropsMaskGPU": a
// top-down mask of where props, trees, roads and water cover the ground,
// made by the vegetation's mask renderers from the loaded world. The world's
// side parses the command, gathers the world's objects (optionally
// substituting "_cut.lwo" cut-out models), hands them to the mask renderer,
// times it and replies. Main thread (console).
#pragma once

#include "QC_Types.h"

// The parsed arguments of a props mask command.
struct PL3D_PropsMaskArguments
{
	enum : u32
	{
		NAME_SIZE = 256,
		OPTIONS_SIZE = 512,
	};

	char myFile[NAME_SIZE] = {};
	s32 myWidth = 0;
	s32 myHeight = 0;
	s32 myRect[4] = {}; // x, y, width, height in the 513-sample grid
	char myOptions[OPTIONS_SIZE] = {};
	bool myNoPropsFlag = false;
	bool myNoTreesFlag = false;
	bool myCutLwosFlag = false;
	bool myNoRoadsFlag = false;
	bool myNoWaterFlag = false;
	bool myTexturesFlag = false;
};

// Parses "%s (%d,%d) (%d,%d,%d,%d) " and the rest as options (each option
// recognised anywhere in it regardless of case). False when fewer than the
// first seven values parse. The file name is read at most 255 characters,
// the options at most 511.
[[nodiscard]] bool PL3D_ParsePropsMaskArguments(const char* anArguments, PL3D_PropsMaskArguments& anOut);

// The cut-out model's name of a model file: the name without its last four
// characters (its extension) followed by "_cut.lwo"; false, with nothing
// written, when the name is shorter than four characters or the result does
// not fit aSize.
[[nodiscard]] bool PL3D_CutOutModelName(const char* aModelFile, char* anOut, u32 aSize);

// The console commands (registered by the world).
bool PL3D_GeneratePropsMaskCommand(char* anArguments);
bool PL3D_GeneratePropsMaskGpuCommand(char* anArguments);
