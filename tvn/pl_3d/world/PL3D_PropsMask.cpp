/*
 * Runs both props mask commands through one routine that feeds either the CPU or the GPU renderer.
 * The console text is parsed first; trees, props with their optional cut-out models, and roads are
 * then handed to the chosen renderer, which is asked for the mask last. The text buffer is both
 * input and reply, so the arguments are copied out before a message overwrites it. Cut-out models
 * live for one run only.
 */
#include "PL3D_PropsMask.h"

#include "PL3D_World.h"

#include "PL3D_Rep.h"
#include "TV3D_MaskRenderer.h"
#include "TV3D_MaskRendererGpu.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include "QC_ClockSource.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QR_Console.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{
	bool locHasOption(const char* anOptions, const char* aName)
	{
		const size_t length = std::strlen(aName);
		// Compares at each position, so options need no separators or order: "noPropsnotrees" sets
		// both flags.
		for (const char* c = anOptions; *c; ++c)
		{
			if (strncasecmp(c, aName, length) == 0)
				return true;
		}
		return false;
	}

	bool locGenerate(char* anArguments, bool aGpuFlag)
	{
		const char* name = aGpuFlag ? "GeneratePropsMaskGPU" : "GeneratePropsMask";
		PL3D_PropsMaskArguments arguments;
		if (!PL3D_ParsePropsMaskArguments(anArguments, arguments))
		{
			if (aGpuFlag)
				std::snprintf(anArguments, QR_Console::TEXT_SIZE,
					"usage example: GeneratePropsMaskGPU filename.tga (1024,1024) (x,y,w,h) (optional: noProps noTrees "
					"textures)\n(x,y,w,h is in 513 space, only generate square masks with height and width in "
					"multiples of 1024)");
			else
				std::snprintf(anArguments, QR_Console::TEXT_SIZE,
					"usage example: GeneratePropsMask filename.tga (1024,1024) (x,y,w,h) (optional: noProps noTrees) "
					"(x,y,w,h is in 513 space)");
			return false;
		}
		PL3D_World* world = PL3D_World::ourInstance;
		// The system's milliseconds (the frame clock's ticks are the
		// performance counter's, not milliseconds).
		QC_ClockSource& clock = QC_ClockSource::GetSystemClock();
		const u32 start = clock.ReadMilliseconds();
		TV3D_MaskRenderer cpuRenderer;
		TV3D_MaskRendererGpu gpuRenderer;
		auto addModel = [&](QR_MainObject* aModel) {
			if (aGpuFlag)
				gpuRenderer.AddProp(aModel);
			else
				cpuRenderer.AddProp(aModel);
		};
		// Every tree of every forest of the tree manager (null trees left
		// out): its place, its type's box and its size.
		std::vector<TV3D_MaskTree> maskTrees;
		if (const TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance)
			for (s32 f = 0; f < trees->GetForestCount(); ++f)
				for (const TV3D_SpeedTreeObject* tree : trees->GetForest(f)->myTrees)
				{
					if (!tree || !tree->GetTemplate())
						continue;
					// Read as the lower corner in 0 to 2 and the upper in 3 to 5; the height is
					// not used. An x range from -2 to 3 gives an extent of 5.
					const f32* box = tree->GetTemplate()->myBoundingBox;
					TV3D_MaskTree entry;
					std::copy(tree->myPosition, tree->myPosition + 3, entry.myPosition);
					entry.myBoxExtentX = box[3] - box[0];
					entry.myBoxExtentZ = box[5] - box[2];
					entry.mySizeFactor = tree->mySizeFactor;
					maskTrees.push_back(entry);
				}
		// A second loop, so that the vector has stopped growing and the addresses given to the
		// renderer stay valid until the mask is made.
		for (const TV3D_MaskTree& tree : maskTrees)
		{
			if (aGpuFlag)
				gpuRenderer.AddTree(&tree);
			else
				cpuRenderer.AddTree(&tree);
		}
		std::vector<QR_MainObject*> dummies;
		if (world && world->GetCells())
		{
			const s32 cellCount = world->GetCellCountX() * world->GetCellCountX();
			for (s32 c = 0; c < cellCount; ++c)
			{
				for (PL3D_Rep* rep : world->GetCells()[c].myReps)
				{
					if (!rep || !rep->myModel)
						continue;
					// noProps drops just the model itself: with cutLWOs the cut-out below is still
					// added, and cutLWOs alone adds both.
					if (!arguments.myNoPropsFlag)
						addModel(rep->myModel);
					if (!arguments.myCutLwosFlag || !rep->myModel->myTemplate)
						continue;
					// The new ending has 8 characters in place of 4, so a 255-character name
					// becomes 259 and fits with its terminator.
					char cutName[PL3D_PropsMaskArguments::NAME_SIZE + 8];
					if (!PL3D_CutOutModelName(rep->myModel->myTemplate->myName, cutName, sizeof(cutName))
						|| !QC_FileExists(cutName))
						continue;
					const f32* matrix = &rep->myModel->myMatrix.m[0][0];
					if (QR_MainObject* dummy = aGpuFlag ? gpuRenderer.CreateDummyMainObjectFromLWO(cutName, matrix)
														: cpuRenderer.CreateDummyMainObjectFromLWO(cutName, matrix))
					{
						addModel(dummy);
						dummies.push_back(dummy);
					}
				}
			}
			if (!arguments.myNoRoadsFlag)
			{
				for (PL3D_Rep* road : world->GetRoads())
				{
					if (road && road->myModel)
						addModel(road->myModel);
				}
			}
		}
		// Cut-outs count as props, so cutLWOs keeps props on for the CPU renderer even with
		// noProps. The GPU call has no such switch and depends on what addModel was given.
		const bool propsFlag = !arguments.myNoPropsFlag || arguments.myCutLwosFlag;
		const s32(&rect)[4] = arguments.myRect;
		// Without a world the GPU path fails here, while the CPU renderer is still called. The
		// textures option reaches only the GPU renderer.
		const bool okFlag = aGpuFlag
			? world && gpuRenderer.GenerateMask(arguments.myFile, arguments.myNoTreesFlag, arguments.myNoWaterFlag,
				  !arguments.myTexturesFlag, arguments.myWidth, arguments.myHeight, rect[0], rect[1], rect[2], rect[3])
			: cpuRenderer.GenerateMask(!propsFlag, arguments.myNoTreesFlag, arguments.myNoWaterFlag, arguments.myWidth,
				  arguments.myHeight, rect[0], rect[1], rect[2], rect[3], arguments.myFile);
		if (okFlag)
		{
			// Unsigned subtraction stays right when the millisecond counter wraps: from 4294967040
			// to 256 is 512 ms, shown as 0.5s.
			const f32 seconds = f32(u32(clock.ReadMilliseconds() - start)) * 0.001f;
			std::snprintf(anArguments, QR_Console::TEXT_SIZE, "%s: Success! (%.1fs)", name, seconds);
			QC_LOG("%s", anArguments);
		}
		else if (aGpuFlag)
			std::snprintf(anArguments, QR_Console::TEXT_SIZE,
				"Failed! Search for \"GeneratePropsMask\" in TVN debug file...");
		else
			std::snprintf(anArguments, QR_Console::TEXT_SIZE,
				"Faid! Search for \"GeneratePropsMask\" in TVN debug file...");
		for (QR_MainObject* dummy : dummies)
			delete dummy;
		return okFlag;
	}
}

bool PL3D_ParsePropsMaskArguments(const char* anArguments, PL3D_PropsMaskArguments& anOut)
{
	anOut = PL3D_PropsMaskArguments();
	const s32 parsed = std::sscanf(anArguments, "%255s (%d,%d) (%d,%d,%d,%d) %511[^\n]", anOut.myFile, &anOut.myWidth,
		&anOut.myHeight, &anOut.myRect[0], &anOut.myRect[1], &anOut.myRect[2], &anOut.myRect[3], anOut.myOptions);
	// The options are the eighth value and may be missing; the reset above then leaves them empty
	// and every flag false.
	if (parsed < 7)
		return false;
	anOut.myNoPropsFlag = locHasOption(anOut.myOptions, "noProps");
	anOut.myNoTreesFlag = locHasOption(anOut.myOptions, "noTrees");
	anOut.myCutLwosFlag = locHasOption(anOut.myOptions, "cutLWOs");
	anOut.myNoRoadsFlag = locHasOption(anOut.myOptions, "noRoads");
	anOut.myNoWaterFlag = locHasOption(anOut.myOptions, "noWater");
	anOut.myTexturesFlag = locHasOption(anOut.myOptions, "textures");
	return true;
}

bool PL3D_CutOutModelName(const char* aModelFile, char* anOut, u32 aSize)
{
	const size_t length = aModelFile ? std::strlen(aModelFile) : 0;
	if (length < 4)
		return false;
	const s32 written = std::snprintf(anOut, aSize, "%.*s_cut.lwo", s32(length - 4), aModelFile);
	// snprintf returns the length it needed, so aSize or more means the text was cut; use anOut
	// only after true. "house.lwo" gives "house_cut.lwo".
	return written > 0 && u32(written) < aSize;
}

// anArguments must be writable and hold QR_Console::TEXT_SIZE characters, since the reply goes
// into it.
bool PL3D_GeneratePropsMaskCommand(char* anArguments)
{
	return locGenerate(anArguments, false);
}

bool PL3D_GeneratePropsMaskGpuCommand(char* anArguments)
{
	return locGenerate(anArguments, true);
}
