// The world's tuning and statistics commands whose subsystems exist: the 3D
// overview, the fog distances, the sky box factor, the specular modifier,
// the death-effect lifetime override and the field of view. Registered with
// the world's console sweep.
#include "PL3D_World.h"

#include "AutoProp.h"
#include "PL3D_Environment.h"
#include "PL3D_RoadPiece.h"
#include "PL3D_Rep.h"
#include "PL3D_WorldConsole.h"
#include "TV3D_BloomManager.h"
#include "TV3D_WarFilter.h"

#include "MapRenderer.h"
#include "PLCO_Map.h"
#include "QR_Console.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
	// Turns console text into changes to, or readings from, the running world, its environment and
	// the shared render tuning. A handler gets one buffer that holds its arguments on entry and
	// its reply on exit, so any values it needs are parsed before the buffer is cleared or
	// overwritten. Targets are looked up through global instances when the command runs, because
	// it may run while no world or environment exists. Usage text or a missing target mostly still
	// returns true; RoadStats and Autolod.Save can return false. PL3D_RegisterWorldCommands at the
	// end ties the handlers to their names.
	bool locIsEmpty(const char* aText)
	{
		// An empty string skips the loop and counts as empty, as does a run of spaces and tabs; a
		// newline does not. The text must not be null, since it is dereferenced at once.
		for (; *aText; ++aText)
			if (*aText != ' ' && *aText != '\t')
				return false;
		return true;
	}

	// Blank input is answered with usage first, because atoi would read it as 0 and switch the
	// state off. Any nonzero integer means on, so 2 acts like 1. Without a world the request is
	// dropped with an empty reply.
	bool locMegamap3DState(char* anArguments)
	{
		if (locIsEmpty(anArguments))
		{
			std::snprintf(anArguments, QR_Console::TEXT_SIZE, "usage: Megamap3DState 0/1");
			return true;
		}
		const bool onFlag = std::atoi(anArguments) != 0;
		anArguments[0] = 0;
		if (PL3D_World::ourInstance)
			PL3D_World::ourInstance->SetMegamap3DState(onFlag);
		return true;
	}

	// Sets the four fog values if all four numbers parse, then reports the current ones either
	// way, so calling it without arguments is a plain query.
	bool locSetFogDistances(char* anArguments)
	{
		PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
		f32 start = 0.0f, end = 0.0f, threshold = 0.0f, exponent = 0.0f;
		// Parsing goes into locals, so a partial line such as "100 1000" leaves the environment
		// untouched.
		if (environment && std::sscanf(anArguments, "%f %f %f %f", &start, &end, &threshold, &exponent) == 4)
		{
			// The start is held at or below the end: "500 100 0 2" stores start 100 and end 100.
			// The exponent is kept within 0.2 to 8, so 0 becomes 0.2; the threshold is stored as
			// given.
			environment->myFogStart = std::min(start, end);
			environment->myFogEnd = end;
			environment->myFogThreshold = threshold;
			environment->myFogExponent = std::clamp(exponent, 0.2f, 8.0f);
			// The mood manager's current mood is marked unset once moods exist.
		}
		// Without an environment the defaults of a new one are shown.
		const f32 shown[4] = {environment ? environment->myFogStart : 0.0f, environment ? environment->myFogEnd : 0.0f,
			environment ? environment->myFogThreshold : 0.0f, environment ? environment->myFogExponent : 2.0f};
		std::snprintf(anArguments, QR_Console::TEXT_SIZE,
			"usage example: SetFogDistances 100 1000 0.0 2.0\ncurrent values: start=%.1f, end=%.1f thres=%.2f exp=%.2f",
			shown[0], shown[1], shown[2], shown[3]);
		return true;
	}

	// Stores the factor without a range check. Unparsable text changes nothing, and the reply is
	// empty in either case.
	bool locSetSkyboxMoveFactor(char* anArguments)
	{
		f32 factor = 0.0f;
		if (PL3D_Environment::ourEnvironment && std::sscanf(anArguments, "%f", &factor) == 1)
			PL3D_Environment::ourEnvironment->mySkyboxMoveFactor = factor;
		anArguments[0] = 0;
		return true;
	}

	bool locSetGlobalSpecModifier(char* anArguments)
	{
		if (locIsEmpty(anArguments))
		{
			std::snprintf(anArguments, QR_Console::TEXT_SIZE, "usage: SetGlobalSpecStrength <-1.0 - 10.0> (art default is 0.0)");
			return true;
		}
		// Text that is not a number parses as 0, the default named in the usage line; -5 is stored
		// as -1.
		const f32 value = std::clamp(f32(std::atof(anArguments)), -1.0f, 32.0f);
		if (PL3D_Environment::ourEnvironment)
			PL3D_Environment::ourEnvironment->myGlobalSpecModifier = value;
		anArguments[0] = 0;
		return true;
	}

	bool locOverrideDeathEffectLifeTime(char* anArguments)
	{
		// A reference into the shared tuning, so the write needs no world and the reply reads back
		// what was stored. Blank or non-numeric input stores 0.
		f32& lifetime = PL3D_RenderTuning::ourTuning.myOverrideDeathEffectLifeTime;
		lifetime = f32(std::atof(anArguments));
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "Set override to %f", lifetime);
		return true;
	}

	// Read-only query. Cleared first, the buffer leaves an empty reply when there is no world or
	// the world has no view.
	bool locFovAndLodScale(char* anArguments)
	{
		anArguments[0] = 0;
		const PL3D_World* world = PL3D_World::ourInstance;
		if (!world || !world->GetView())
			return true;
		const QR_View& view = *world->GetView();
		// The camera holds its angle in radians and the factor converts it to degrees: 1.0 is
		// printed as 57.295780.
		std::snprintf(anArguments, QR_Console::TEXT_SIZE,
			"PL3D_World::myView.myCamera.myFov %f PL3D_World::myView.myLodScaleFactor %f ",
			view.myCamera.myFieldOfView * 57.29578f, view.myLodScale);
		return true;
	}
}

namespace
{
	// The frame's statistics and colour commands. Each answers its line,
	// which the console prints as one line of its own (as PL3D_ConsolePrintf,
	// above the world, would print it).
	bool locExtraReflectionCullStats(char* anArguments)
	{
		// The counters are static, so they can be read without a world instance. The enumerators
		// index this array and must stay in step with the labels.
		const s32* counts = PL3D_World::ourReflectionCullCounts;
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "Extracull:  Props: %d  Units: %d  Projectiles: %d  DeathEffects: %d",
			counts[PL3D_World::REFLECTION_CULL_PROPS], counts[PL3D_World::REFLECTION_CULL_UNITS],
			counts[PL3D_World::REFLECTION_CULL_PROJECTILES], counts[PL3D_World::REFLECTION_CULL_DEATH_EFFECTS]);
		return true;
	}

	bool locHeatHazeStats(char* anArguments)
	{
		anArguments[0] = 0;
		const PL3D_World* world = PL3D_World::ourInstance;
		if (!world)
			return true;
		// The root turns the pixel count into the side of a square of equal area: 10000 pixels
		// print as 100. The cast drops the fraction.
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "mode: %d  sqrt(pixelCount): %d  rectCount: %d",
			world->myHeatHazeMode, s32(std::sqrt(f32(world->myHeatHazePixelCount))), world->myHeatHazeRectCount);
		return true;
	}

	bool locSetShadowRGB(char* anArguments)
	{
		PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
		s32 rgb[3] = {};
		// The colour changes only when three integers parse. Each channel is clamped, so "300 -5
		// 128" stores 255, 0, 128.
		if (environment && std::sscanf(anArguments, "%d %d %d", &rgb[0], &rgb[1], &rgb[2]) == 3)
			for (s32 i = 0; i < 3; ++i)
				environment->myShadowColor[i] = std::clamp(rgb[i], 0, 255);
		// With no environment the parse above was skipped, so rgb is still zero and the reply
		// reads (0,0,0).
		const s32* shown = environment ? environment->myShadowColor : rgb;
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "ShadowRGB = (%d,%d,%d)", shown[0], shown[1], shown[2]);
		return true;
	}

	bool locSetFillLight(char* anArguments)
	{
		f32 direction = 0.0f;
		s32 rgb[3] = {};
		PL3D_World* world = PL3D_World::ourInstance;
		// The arguments are checked before the world, so a malformed line gets its usage text even
		// when no world exists.
		if (std::sscanf(anArguments, "%f %d %d %d", &direction, &rgb[0], &rgb[1], &rgb[2]) != 4)
		{
			std::snprintf(anArguments, QR_Console::TEXT_SIZE, "usage: SetFillLight dirDegrees r g b");
			return true;
		}
		anArguments[0] = 0;
		if (!world)
			return true;
		world->myFillLightDirection = direction;
		for (s32 i = 0; i < 3; ++i)
			world->myFillLightColor[i] = std::clamp(rgb[i], 0, 255);
		// Runs after the direction and all three channels are stored, so the update sees one
		// consistent light.
		world->UpdateFillLight();
		return true;
	}

	// Computes the world's five display values from the renderer's base settings plus the typed
	// offsets. Because it starts from the base and not from the current values, repeating a
	// command does not accumulate. Without a renderer the base counts as zero.
	bool locSetBrightnessContrastGamma(char* anArguments)
	{
		f32 values[5] = {};
		PL3D_World* world = PL3D_World::ourInstance;
		if (std::sscanf(anArguments, "%f %f %f %f %f", &values[0], &values[1], &values[2], &values[3], &values[4]) != 5)
		{
			std::snprintf(anArguments, QR_Console::TEXT_SIZE,
				"usage: brightR brightG brightB contrast gamma (brightness [-255,255] contrast,gamma [-1,1]");
			return true;
		}
		anArguments[0] = 0;
		if (!world)
			return true;
		// The renderer's base brightness, contrast and gamma.
		const f32* base = QR_Render::ourRenderer ? QR_Render::ourRenderer->mySettings.myDisplayAdjust : nullptr;
		const f32 k = base ? base[0] : 0.0f;
		const f32 contrast0 = base ? base[1] : 0.0f;
		const f32 gamma0 = base ? base[2] : 0.0f;
		f32* brightness[3] = {&world->myBrightnessRed, &world->myBrightnessGreen, &world->myBrightnessBlue};
		for (s32 i = 0; i < 3; ++i)
		{
			// The expression below reduces to b / 255 + k: with b = 51 and a base of 0.1 the
			// channel becomes 0.3. The outer clamp catches sums beyond the range, as when b = 255
			// meets a positive base.
			const f32 b = std::clamp(values[i], -255.0f, 255.0f);
			*brightness[i] = std::clamp((b + 255.0f) / 255.0f - 1.0f + k, -1.0f, 1.0f);
		}
		world->myContrast = std::clamp(contrast0 + values[3], -1.0f, 1.0f);
		world->myGamma = std::clamp(gamma0 + values[4], -1.0f, 1.0f);
		return true;
	}

	// Switches four effects together: the world's post effects, soft shadows, bloom and the war
	// filter. Blank input parses as 0 and turns them off. Without a world or its 3D view texture
	// nothing changes; a missing bloom manager or filter is skipped on its own.
	bool locPostFX(char* anArguments)
	{
		PL3D_World* world = PL3D_World::ourInstance;
		const bool onFlag = std::atoi(anArguments) != 0;
		anArguments[0] = 0;
		if (!world || !world->Get3DViewTexture())
			return true;
		world->myPostFXFlag = onFlag;
		PL3D_RenderTuning::ourTuning.myShadowsSoftEnabledFlag = onFlag;
		if (TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance)
			bloom->myEnabledFlag = onFlag;
		if (TV3D_WarFilter* warFilter = TV3D_WarFilter::GetInstance())
			warFilter->SetEnabled(onFlag);
		return true;
	}

	bool locTestDistanceToWater(char* anArguments)
	{
		anArguments[0] = 0;
		const PLCO_Map* map = PLCO_Map::GetInstance();
		const f32* at = PL3D_World::ourDebugPosition;
		// Elements 0 and 2 are the ground position. The map's distance is multiplied by 6, so 4 is
		// printed as 24.00; without a map the reply shows 0.00.
		const f32 distance = map ? f32(map->GetWaterDistance(at[0], at[2])) * 6.0f : 0.0f;
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "Distance to water: %.2f (at %.2f, %.2f)", distance, at[0], at[2]);
		return true;
	}

	bool locRoadStats(char* anArguments)
	{
		anArguments[0] = 0;
		PL3D_World* world = PL3D_World::ourInstance;
		if (!world)
			return false;
		s32 visible = 0;
		s32 triangles = 0;
		// Visibility and triangles are counted independently: a disabled piece is left out of the
		// visible number but still adds its triangles to the total.
		for (const PL3D_RoadPiece* piece : world->GetRoadPieces())
		{
			if (piece->myEnabledFlag)
				++visible;
			const QR_MainObject* model = piece->myRep ? piece->myRep->myModel : nullptr;
			if (!model || !model->myTemplate || !model->myBones)
				continue;
			for (u32 b = 0; b < model->myTemplate->myBoneCount; ++b)
			{
				if (const QR_Mesh* mesh = model->myBones[b].myMesh)
				{
					// Three indices make a triangle, so 36 indices add 12. The break stops at the
					// first bone with a mesh, so further meshes of the same model are not counted.
					triangles += s32(mesh->myIndexCount / 3);
					break;
				}
			}
		}
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "Roads: num=(vis: %d total: %d) totalTris=%d", visible,
			world->GetRoadPieces().Count(), triangles);
		return true;
	}
}

namespace
{
	// "Autolod.Save": the automatic level-of-detail values as a block of the
	// text data format, ready to be pasted into a map's data.
	bool locAutolodSave(char* anArguments)
	{
		anArguments[0] = 0;
		QR_Console* console = QR_Console::ourConsole;
		if (!console)
			return false;
		// These are lookup keys as well as output names. They must match the part after "Autolod."
		// in the names registered by PL3D_World::PrivRegisterConsole.
		static const char* const names[] = {"myPropsLargeDetailScale", "myPropsLargeWindowScale", "myPropsLargeScale",
			"myPropsLargeLod2Percent", "myPropsLargeLod3Percent", "myPropsLargeLod4Percent", "myPropsLargeThreshhold",
			"myAddonPropScale", "myPropsMaxLod4Distance", "myPropsSmallDetailScale", "myPropsSmallWindowScale",
			"myPropsSmallScale", "myPropsSmallLod2Percent", "myPropsSmallLod3Percent", "myPropsSmallLod4Percent",
			"myPropsParticleScale", "myPropsWiresScale", "myWreckFxScale", "myWreckFxParticleScale", "myProjectileScale",
			"myProjectileParticleScale", "myExplosionScale", "myExplosionParticleScale", "mySlotRepScale",
			"mySlotRepParticleScale", "myUnitDetailScale", "myUnitWindowScale", "myUnitScale", "myUnitLod2Percent",
			"myUnitLod3Percent", "myUnitLod4Percent", "myUnitParticleScale", "myInfantryDetailScale",
			"myInfantryWindowScale", "myInfantryScale", "myInfantryLod2Percent", "myInfantryLod3Percent",
			"myInfantryLod4Percent", "myDeathLargeScale", "myDeathSmallScale", "myDeathLargeThreshold",
			"myDeathParticleScale", "myOtherLod2Percent", "myOtherLod3Percent", "myOtherLod4Percent",
			"mySpeedTreeDistanceScale", "myLandscapeScale"};
		const char* const fileName = "autolod_data.txt";
		console->Print("Dumping autolod data to %s", fileName);
		// Mode "w" replaces an earlier dump. The relative name puts the file in the process's
		// current directory.
		FILE* file = std::fopen(fileName, "w");
		if (!file)
			return false;
		std::fprintf(file, "\tmyAutolodData\n\t{\n\t\t%s %.4f\n", "myOverrideAutolodSettings", 1.0);
		for (const char* name : names)
		{
			char variable[64];
			std::snprintf(variable, sizeof(variable), "Autolod.%s", name);
			const QR_ConsoleVariable* entry = console->FindVariable(variable);
			// The type is checked before the untyped address is read as a float. An unknown name
			// or a variable of another type is written as 0.0000, so a mismatched key does not
			// stop the dump.
			const f32 value = entry && entry->myType == QR_CONSOLE_VAR_FLOAT ? *static_cast<const f32*>(entry->myAddress) : 0.0f;
			std::fprintf(file, "\t\t%s %.4f\n", name, double(value));
		}
		std::fprintf(file, "\t}\n");
		// Buffered text may not reach the disk until the close, so its result decides success.
		return std::fclose(file) == 0;
	}
}

namespace
{
	// "SurfacesColorCode": every mesh of every unit, prop and general object
	// drawn with its surface's "SurfaceCodePass" (a colour per kind of
	// surface), or normally again.
	bool locSurfacesColorCode(char* anArguments)
	{
		const bool onFlag = std::atoi(anArguments) != 0;
		anArguments[0] = 0;
		PL3D_World* world = PL3D_World::ourInstance;
		if (!world)
			return true;
		std::vector<QR_MainObject*> models;
		// Reps can share a model, so a model is added only if it is not yet in the list. The list
		// borrows the pointers and is dropped when the command ends.
		const auto collect = [&](const QC_GrowingArray<PL3D_Rep*>& aList) {
			for (const PL3D_Rep* rep : aList)
				if (rep && rep->myModel && std::find(models.begin(), models.end(), rep->myModel) == models.end())
					models.push_back(rep->myModel);
		};
		collect(world->GetUnitReps());
		for (s32 i = 0; world->GetCells() && i < world->GetCellCountX() * world->GetCellCountX(); ++i)
			collect(world->GetCells()[i].myReps);
		collect(world->GetSpecialMeshReps());
		for (QR_MainObject* model : models)
		{
			// The bone count comes from the template and the bones from the model, so both must
			// exist before the loop.
			if (!model->myTemplate || !model->myBones)
				continue;
			for (u32 b = 0; b < model->myTemplate->myBoneCount; ++b)
			{
				QR_SurfaceInstance* instance = model->myBones[b].mySurfaceInstance;
				// Pass index -1 selects normal drawing. It is also used while the mode is on if
				// the instance has no surface to look the pass up in. Models that appear later are
				// not touched by this run.
				if (instance)
					instance->myPassIndex =
						onFlag && instance->mySurface ? QR_Surface::GetPassIndex(instance->mySurface, "SurfaceCodePass") : -1;
			}
		}
		if (onFlag)
			std::snprintf(anArguments, QR_Console::TEXT_SIZE,
				"Nmap Diffuse: Red, Nmap Spec: Green, NMap SpecBump: Blue, NMap Bump Env: Yellow");
		return true;
	}
}

// Called by PL3D_World::PrivRegisterConsole once it has a console. The handlers added by name here
// are free or static functions, not bound to one world. Of the names spelled out here, the world's
// teardown removes just PL3DHeatHazeStats and SetBrightnessContrastGamma.
void PL3D_RegisterWorldCommands(QR_Console& aConsole)
{
	aConsole.AddCommand("Megamap3DState", &locMegamap3DState);
	aConsole.AddCommand("SetFogDistances", &locSetFogDistances);
	aConsole.AddCommand("SetSkyboxMoveFactor", &locSetSkyboxMoveFactor);
	aConsole.AddCommand("SetGlobalSpecModifier", &locSetGlobalSpecModifier);
	// Writes the same tuning field as the console variable OverrideDeathEffectLifeTime, so the two
	// show one value.
	aConsole.AddCommand("PL3DOverrideDeathEffectLifeTime", &locOverrideDeathEffectLifeTime);
	aConsole.AddCommand("PL3DWorldFovAndLodScale", &locFovAndLodScale);
	aConsole.AddCommand("PL3DExtraReflectionCullStats", &locExtraReflectionCullStats);
	aConsole.AddCommand("PL3DHeatHazeStats", &locHeatHazeStats);
	aConsole.AddCommand("SetShadowRGB", &locSetShadowRGB);
	aConsole.AddCommand("SetFillLight", &locSetFillLight);
	aConsole.AddCommand("SetBrightnessContrastGamma", &locSetBrightnessContrastGamma);
	aConsole.AddCommand("PostFX", &locPostFX);
	aConsole.AddCommand("TestDistanceToWater", &locTestDistanceToWater);
	aConsole.AddCommand("RoadStats", &locRoadStats);
	aConsole.AddCommand("Autolod.Save", &locAutolodSave);
	aConsole.AddCommand("SurfacesColorCode", &locSurfacesColorCode);
	// The landscape's.
	MapRenderer::RegisterCommands(aConsole);
	aConsole.AddCommand("AutoPropStats", &AutoProp::StatisticsCommand);
}
