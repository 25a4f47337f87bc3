// tvn.player: volumes of the sound categories, music, the full-screen fades,
// the war filter, the level-of-detail override, moods, the deployment-zone
// models, command points, and the input restrictions of the player's orders
// (PLP_OrderRestrictions of the view).
#define PY_SSIZE_T_CLEAN
#include "TVNP_PythonModules.h"

#include <Python.h>

#include <algorithm>
#include <string>

#include "Ice.h"
#include "PL3D_Render.h"
#include "PLCO_GameOptions.h"
#include "PLCO_MissionInfo.h"
#include "PLP_EffectContainer.h"
#include "PLP_OrderRestrictions.h"
#include "PLP_Player.h"
#include "PLP_SoundTrack.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "QS2_Engine.h"
#include "TV3D_MoodManager.h"
#include "TV3D_WarFilter.h"
#include "TVNO_PythonC.h"
#include "TVNP_CommandPoint.h"

namespace
{
	// The categories of the sound options' groups.
	constexpr u32 locEffects = 0;
	constexpr u32 locAmbience = 1;
	constexpr u32 locMusic = 2;
	// A script gives one speech volume, and both the setting and the resetting code loop over
	// these three categories to apply it.
	const u32 locSpeech[3] = {4, 5, 3};

	// Returns the current player view, or null with a RuntimeError already set, so a caller only
	// has to return nullptr. Functions that do nothing without a player call
	// PLP_Player::GetCurrent() directly instead.
	PLP_Player* locView()
	{
		PLP_Player* view = PLP_Player::GetCurrent();
		if (!view)
			PyErr_SetString(PyExc_RuntimeError, "Player not initialized");
		return view;
	}

	// A negative volume leaves the category as it is, which lets a script change some groups and
	// skip others. Volumes above 1 are cut to 1, so 2.5 is sent as 1.0 and -1 sends nothing.
	void locSetVolume(u32 aCategory, f32 aVolume, f32 aFade)
	{
		if (aVolume >= 0.0f)
			QS2_Engine::ourEngine->SetCategoryVolume(aCategory, std::min(aVolume, 1.0f), aFade, true);
	}

	// The script's order is effects, music, speech, ambience. For example, SetSoundVolumes(0.5,
	// -1, 2, 0) sets effects to 0.5, keeps the music, sets the three speech categories to 1.0 and
	// ambience to 0. Without a sound engine the arguments are still checked and the result is
	// still True.
	PyObject* SetSoundVolumes(PyObject*, PyObject* anArguments)
	{
		f32 effects = 0.0f;
		f32 music = 0.0f;
		f32 speech = 0.0f;
		f32 ambience = 0.0f;
		// The fade time is optional: when the script omits it, the parser leaves this zero in
		// place.
		f32 fade = 0.0f;
		if (!PyArg_ParseTuple(anArguments, "ffff|f", &effects, &music, &speech, &ambience, &fade))
			return nullptr;
		if (QS2_Engine::ourEngine)
		{
			locSetVolume(locEffects, effects, fade);
			locSetVolume(locAmbience, ambience, fade);
			locSetVolume(locMusic, music, fade);
			for (u32 category : locSpeech)
				locSetVolume(category, speech, fade);
		}
		Py_RETURN_TRUE;
	}

	// Resets the groups whose flags are set from the user's options (full
	// volume without options).
	void locReset(bool anEffectsFlag, bool aMusicFlag, bool aSpeechFlag, bool anAmbienceFlag, f32 aFade)
	{
		if (!QS2_Engine::ourEngine)
			return;
		const PLP_Player* view = PLP_Player::GetCurrent();
		// The view may be missing while the engine runs, so the options are looked up in two steps
		// and a null at either step selects full volume.
		const PLCO_GameOptions* options = view ? view->GetGameOptions() : nullptr;
		// The options count in tenths, so a stored 7 becomes 0.7. The conversion to f32 comes
		// before the division to keep the fraction.
		const f32 effects = options ? f32(options->mySoundEffectsVolume) / 10.0f : 1.0f;
		const f32 music = options ? f32(options->myMusicVolume) / 10.0f : 1.0f;
		const f32 speech = options ? f32(options->myVoiceVolume) / 10.0f : 1.0f;
		if (anEffectsFlag)
			QS2_Engine::ourEngine->SetCategoryVolume(locEffects, effects, aFade, true);
		// Ambience takes the sound-effects volume, as no separate ambience option is read here.
		// Its flag still decides on its own whether the category is touched.
		if (anAmbienceFlag)
			QS2_Engine::ourEngine->SetCategoryVolume(locAmbience, effects, aFade, true);
		if (aMusicFlag)
			QS2_Engine::ourEngine->SetCategoryVolume(locMusic, music, aFade, true);
		if (aSpeechFlag)
		{
			for (u32 category : locSpeech)
				QS2_Engine::ourEngine->SetCategoryVolume(category, speech, aFade, true);
		}
	}

	// Resets all four groups through locReset, which does nothing without a sound engine; the
	// script gets True either way.
	PyObject* ResetSoundVolumes(PyObject*, PyObject* anArguments)
	{
		f32 fade = 0.0f;
		if (!PyArg_ParseTuple(anArguments, "|f", &fade))
			return nullptr;
		locReset(true, true, true, true, fade);
		Py_RETURN_TRUE;
	}

	// Takes the flags in the same order as SetSoundVolumes takes its volumes. Any nonzero number
	// selects a group, and a group given 0 keeps its present volume: (1, 0, 0, 0) resets the
	// effects alone.
	PyObject* ResetSoundVolumesIndividual(PyObject*, PyObject* anArguments)
	{
		s32 effects = 0;
		s32 music = 0;
		s32 speech = 0;
		s32 ambience = 0;
		f32 fade = 0.0f;
		if (!PyArg_ParseTuple(anArguments, "iiii|f", &effects, &music, &speech, &ambience, &fade))
			return nullptr;
		locReset(effects != 0, music != 0, speech != 0, ambience != 0, fade);
		Py_RETURN_TRUE;
	}

	// Shared body of the two switches below. It writes the flag into each command point now in the
	// client's container, so a point added later is not covered by this call. Without a view or a
	// container nothing happens and the result is still True.
	PyObject* locCommandPointSounds(bool anOnFlag)
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		if (TVNP_CommandPointContainer* points = view ? view->GetClientCommandPoints() : nullptr)
		{
			for (s32 i = 0; i < points->Count(); ++i)
				points->Get(i)->mySoundsEnabledFlag = anOnFlag;
		}
		Py_RETURN_TRUE;
	}

	PyObject* EnableCommandPointSounds(PyObject*, PyObject*) { return locCommandPointSounds(true); }
	PyObject* DisableCommandPointSounds(PyObject*, PyObject*) { return locCommandPointSounds(false); }

	// Returns the mission's single-player data, or null without a mission. The tree stays the
	// mission's: callers read from it and must not delete it.
	const Ice* locSinglePlayerData(const PLP_Player& aView)
	{
		const PLCO_MissionInfo* mission = aView.GetMission();
		return mission ? mission->GetSinglePlayerMissionStats() : nullptr;
	}

	// The music file of the event (its "myTrigger" or its member name) in
	// the mission's music events file; false with the RuntimeError set.
	bool locMusicEventFile(const PLP_Player& aView, const char* aName, std::string& aFileOut)
	{
		// Two files are involved: the mission data names the events file, and that file, loaded
		// here, holds the list. A missing or empty name skips the load and ends in the same error
		// as a file without the list.
		const char* fileName = Ice::GetMemberValue(locSinglePlayerData(aView), "mySinglePlayerMusicEvents", Ice::FAIL_SILENT);
		Ice* file = fileName && fileName[0] ? Ice::Create(fileName) : nullptr;
		const Ice* events = Ice::GetMember(file, "myMusicEventList", Ice::FAIL_SILENT);
		if (!events)
		{
			// The loaded file belongs to this function and is deleted on both ways out.
			Ice::Delete(file);
			PyErr_SetString(PyExc_RuntimeError, "The map lacks a mySinglePlayerMissionStats.myMusicEventList ice!");
			return false;
		}
		// Triggers are compared by hash, so the name is hashed once before the loop.
		const u32 hash = QC_HashString(aName);
		const char* music = nullptr;
		// The loop stops at the first event that matches and also has a myMusic value. A matching
		// event without one does not end the search.
		for (u32 i = 0; !music && i < Ice::GetNumMembers(events, true); ++i)
		{
			const Ice* event = Ice::GetMemberAtIndex(events, i);
			const char* trigger = Ice::GetMemberValue(event, "myTrigger", Ice::FAIL_SILENT);
			if (trigger && QC_HashString(trigger) == hash)
				music = Ice::GetMemberValue(event, "myMusic", Ice::FAIL_SILENT);
		}
		// The text found belongs to the loaded tree, so it must be copied out before the delete
		// below. After that only the null test on the pointer is used.
		if (music)
			aFileOut = music;
		Ice::Delete(file);
		if (!music)
			PyErr_Format(PyExc_RuntimeError, "Music event %s not found", aName);
		return music != nullptr;
	}

	// Each failure raises here: no player, a multiplayer game, no event list, or an unknown event.
	// PlaySoundTrack below, by contrast, stays silent when it finds nothing.
	PyObject* PlayMusicEvent(PyObject*, PyObject* anArguments)
	{
		const char* name = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &name))
			return nullptr;
		PLP_Player* view = locView();
		if (!view)
			return nullptr;
		if (view->IsMultiplayer())
		{
			PyErr_SetString(PyExc_RuntimeError, "PlayMusicEvent() can only be run in single player mode");
			return nullptr;
		}
		// Holds the copied file name, as the tree it came from is already deleted when SetTrack
		// runs.
		std::string file;
		if (!locMusicEventFile(*view, name, file))
			return nullptr;
		(void)view->GetSinglePlayerTrack().SetTrack(file.c_str(), locMusic, 0, false, 1.0f);
		Py_RETURN_TRUE;
	}

	// Looks the name up as a member of mySinglePlayerSounds in the mission data itself, without
	// loading a second file. A missing player, mission entry or name leaves the track alone and
	// returns None.
	PyObject* PlaySoundTrack(PyObject*, PyObject* anArguments)
	{
		const char* name = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &name))
			return nullptr;
		PLP_Player* view = PLP_Player::GetCurrent();
		// The list may be null here, so it is tested again before the name is looked up in it.
		const Ice* sounds = view ? Ice::GetMember(locSinglePlayerData(*view), "mySinglePlayerSounds", Ice::FAIL_SILENT) : nullptr;
		const char* file = sounds ? Ice::GetMemberValue(sounds, name, Ice::FAIL_SILENT) : nullptr;
		if (file)
			(void)view->GetSinglePlayerTrack().SetTrack(file, locMusic, 1, true, 0.0f);
		Py_RETURN_NONE;
	}

	// Applies all three calls to the same single-player track that PlayMusicEvent and
	// PlaySoundTrack set, so it ends music started by either. Without a player it returns None and
	// raises nothing.
	PyObject* StopSoundTrack(PyObject*, PyObject*)
	{
		if (PLP_Player* view = PLP_Player::GetCurrent())
		{
			PLP_SoundTrack& track = view->GetSinglePlayerTrack();
			(void)track.FadeOut(0.01f);
			track.Stop(0.01f);
			track.StopSound();
		}
		Py_RETURN_NONE;
	}

	// The renderer counterpart of locView: null means the RuntimeError is already set. The fades
	// and the level-of-detail overrides all go through it.
	PL3D_Render* locRender()
	{
		PL3D_Render* render = PL3D_Render::GetInstance();
		if (!render)
			PyErr_SetString(PyExc_RuntimeError, "PL3D_Render not initialized.");
		return render;
	}

	// The script passes colour, time, id, while the renderer wants the id first. The colour is
	// parsed with "I", which does no overflow check, so a full 32-bit word such as 0xFF000000 is
	// accepted where "i" would raise an OverflowError.
	PyObject* FadeIn(PyObject*, PyObject* anArguments)
	{
		u32 color = 0;
		f32 time = 0.0f;
		s32 id = 0;
		if (!PyArg_ParseTuple(anArguments, "Ifi", &color, &time, &id))
			return nullptr;
		PL3D_Render* render = locRender();
		if (!render)
			return nullptr;
		render->OverlayFadeIn(id, color, time, false);
		Py_RETURN_TRUE;
	}

	// The id should be the one given to FadeIn, since it is what tells the renderer which overlay
	// to fade.
	PyObject* FadeOut(PyObject*, PyObject* anArguments)
	{
		f32 time = 0.0f;
		s32 id = 0;
		if (!PyArg_ParseTuple(anArguments, "fi", &time, &id))
			return nullptr;
		PL3D_Render* render = locRender();
		if (!render)
			return nullptr;
		render->OverlayFadeOut(id, time);
		Py_RETURN_TRUE;
	}

	// Passes one fixed overlay id with a time of zero. A fade started under another id has to be
	// ended through FadeOut with that id.
	PyObject* StopFade(PyObject*, PyObject*)
	{
		PL3D_Render* render = locRender();
		if (!render)
			return nullptr;
		render->OverlayFadeOut(0x1007, 0.0f);
		Py_RETURN_TRUE;
	}

	PyObject* OverrideGlobalLodFudge(PyObject*, PyObject* anArguments)
	{
		f32 value = 0.0f;
		if (!PyArg_ParseTuple(anArguments, "f", &value))
			return nullptr;
		PL3D_Render* render = locRender();
		if (!render)
			return nullptr;
		render->SetGlobalLodFudge(value);
		Py_RETURN_TRUE;
	}

	// Differs from OverrideGlobalLodFudge only in the renderer call: the number is handed over as
	// a factor, not as the value itself.
	PyObject* OverrideGlobalLodFudgeRelative(PyObject*, PyObject* anArguments)
	{
		f32 factor = 0.0f;
		if (!PyArg_ParseTuple(anArguments, "f", &factor))
			return nullptr;
		PL3D_Render* render = locRender();
		if (!render)
			return nullptr;
		render->SetGlobalLodFudgeRelative(factor);
		Py_RETURN_TRUE;
	}

	// A missing filter is no error: the script gets True whether or not there was one to switch.
	PyObject* EnableWarFilter(PyObject*, PyObject* anArguments)
	{
		s32 flag = 0;
		if (!PyArg_ParseTuple(anArguments, "i", &flag))
			return nullptr;
		if (TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance())
			filter->SetEnabled(flag != 0);
		Py_RETURN_TRUE;
	}

	PyObject* AddArea(PyObject*, PyObject* anArguments)
	{
		// The "O&" converter writes the three coordinates straight into this array, so it must
		// keep room for three floats.
		f32 position[3] = {};
		const char* preset = nullptr;
		if (!PyArg_ParseTuple(anArguments, "O&s", &TVNP_PythonModules::Position, position, &preset))
			return nullptr;
		// An area of the named preset (an unknown name is logged; nothing
		// without the filter).
		if (TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance())
			(void)filter->AddArea(position, preset);
		Py_RETURN_TRUE;
	}

	// Raises when there is no player. SetMoodFrame switches the automatic moods off itself, so a
	// script calls this with 1 to hand control back.
	PyObject* EnableAutoMoods(PyObject*, PyObject* anArguments)
	{
		s32 flag = 0;
		if (!PyArg_ParseTuple(anArguments, "i", &flag))
			return nullptr;
		PLP_Player* view = locView();
		if (!view)
			return nullptr;
		view->EnableAutoMoods(flag != 0);
		Py_RETURN_TRUE;
	}

	PyObject* SetMoodFrame(PyObject*, PyObject* anArguments)
	{
		const char* name = nullptr;
		f32 length = 0.0f;
		if (!PyArg_ParseTuple(anArguments, "sf", &name, &length))
			return nullptr;
		PLP_Player* view = locView();
		if (!view)
			return nullptr;
		// The automatic moods go off before the frame is looked up, so they are also off after a
		// call that raises below.
		view->EnableAutoMoods(false);
		// The mood manager is the 3D world's; a view without one refuses.
		TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance();
		if (!moods)
		{
			PyErr_SetString(PyExc_RuntimeError, "Mood manager not initialized");
			return nullptr;
		}
		// "DEFAULT" is the base mood even when a frame carries that name.
		s32 index = -1;
		// The name is turned into a std::string so that the characters are compared, not the
		// pointers. For "DEFAULT" the index stays -1, which stands for the base mood.
		if (std::string(name) != "DEFAULT")
		{
			index = moods->FindMoodFrame(QC_HashString(name));
			// A failed search also gives a negative index. It has to be caught here, or a misspelt
			// name would be passed on as the base mood.
			if (index < 0)
			{
				PyErr_Format(PyExc_Exception, "No such mood frame exists ('%s')", name);
				return nullptr;
			}
		}
		if (!moods->SetMoodFrame(index, length))
		{
			PyErr_Format(PyExc_Exception, "Failed to set mood frame to '%s'", name);
			return nullptr;
		}
		Py_RETURN_TRUE;
	}

	// Here a missing player is reported as a missing effects container, so locView with its own
	// message is not used.
	PyObject* EnableDZModel(PyObject*, PyObject* anArguments)
	{
		s32 index = 0;
		s32 flag = 0;
		if (!PyArg_ParseTuple(anArguments, "ii", &index, &flag))
			return nullptr;
		PLP_Player* view = PLP_Player::GetCurrent();
		if (!view)
		{
			PyErr_SetString(PyExc_RuntimeError, "Effects container not initialized.");
			return nullptr;
		}
		// The range is checked while the index is still signed: -1 is refused here, whereas after
		// the cast below it would be 4294967295.
		if (index < 0 || index >= s32(PLP_EffectContainer::NUM_DROP_ZONES))
		{
			PyErr_Format(PyExc_ValueError, "%d is not a valid deployment zone model index", index);
			return nullptr;
		}
		view->GetEffects().SetDropZoneEnabled(static_cast<u32>(index), flag != 0);
		Py_RETURN_TRUE;
	}

	// Points are found by the hash of their name, cast to the signed type that Find takes. A
	// missing player, a missing container and an unknown name all raise the same ValueError.
	PyObject* SetCommandPointVisible(PyObject*, PyObject* anArguments)
	{
		const char* name = nullptr;
		s32 flag = 0;
		if (!PyArg_ParseTuple(anArguments, "si", &name, &flag))
			return nullptr;
		const PLP_Player* view = PLP_Player::GetCurrent();
		TVNP_CommandPointContainer* points = view ? view->GetClientCommandPoints() : nullptr;
		TVNP_CommandPoint* point = points ? points->Find(s32(QC_HashString(name))) : nullptr;
		if (!point)
		{
			PyErr_Format(PyExc_ValueError, "Cannot set active state of non existent commandpoint %.255s", name);
			return nullptr;
		}
		// Only 1 shows the point; 0 and any other number, such as 2, hide it. The other flags in
		// these functions count any nonzero number as on.
		point->SetVisible(flag == 1);
		Py_RETURN_TRUE;
	}

	// The result of loading is dropped and None is returned, so the script is not told whether the
	// file could be read. Loading and enabling are separate calls.
	PyObject* LoadOrderRestrictionMask(PyObject*, PyObject* anArguments)
	{
		const char* file = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &file))
			return nullptr;
		if (PLP_Player* view = PLP_Player::GetCurrent())
			(void)view->GetOrderRestrictions().LoadMask(file);
		Py_RETURN_NONE;
	}

	// Shared body of the two mask switches. Without a player nothing is switched and nothing is
	// raised.
	PyObject* locEnableMask(bool anOnFlag)
	{
		if (PLP_Player* view = PLP_Player::GetCurrent())
			view->GetOrderRestrictions().EnableMask(anOnFlag);
		Py_RETURN_NONE;
	}

	PyObject* EnableOrderRestrictionMask(PyObject*, PyObject*) { return locEnableMask(true); }
	PyObject* DisableOrderRestrictionMask(PyObject*, PyObject*) { return locEnableMask(false); }

	// Both points are parsed before the player is looked up, so a bad position raises even without
	// a player.
	PyObject* EnableTARestriction(PyObject*, PyObject* anArguments)
	{
		// The converter receives the address of x and writes three floats from there, as it does
		// for the array in AddArea. This relies on x, y and z lying next to each other in
		// QC_Vector3f.
		QC_Vector3f corner;
		QC_Vector3f other;
		if (!PyArg_ParseTuple(anArguments, "O&O&", &TVNP_PythonModules::Position, &corner.x, &TVNP_PythonModules::Position, &other.x))
			return nullptr;
		if (PLP_Player* view = PLP_Player::GetCurrent())
			view->GetOrderRestrictions().SetTARectangle(corner, other);
		Py_RETURN_NONE;
	}

	PyObject* DisableTARestriction(PyObject*, PyObject*)
	{
		if (PLP_Player* view = PLP_Player::GetCurrent())
			view->GetOrderRestrictions().ClearTARectangle();
		Py_RETURN_NONE;
	}

	// Keeps two script functions callable: they accept any arguments, do nothing and return None,
	// so scripts that use them keep running.
	PyObject* locNoEffect(PyObject*, PyObject*) { Py_RETURN_NONE; }
}

// The C++ function name becomes the Python name through #aName, so renaming a function above also
// renames it for every script. All entries use METH_VARARGS, so functions that take nothing ignore
// whatever a script passes.
#define TVNP_EFFECT(aName, aDocumentation) {#aName, aName, METH_VARARGS, aDocumentation}
// Python reads the table up to the entry with null names, which therefore has to stay last.
PyMethodDef TVNP_PythonModules::ourEffectFunctions[] = {
	TVNP_EFFECT(SetSoundVolumes, "SetSoundVolumes(effects, music, speech, ambience[, fade time])"),
	TVNP_EFFECT(ResetSoundVolumes, "ResetSoundVolumes([fade time])"),
	TVNP_EFFECT(ResetSoundVolumesIndividual, "ResetSoundVolumesIndividual(effects, music, speech, ambience[, fade time])"),
	TVNP_EFFECT(EnableCommandPointSounds, "Switches the command points' sounds on."),
	TVNP_EFFECT(DisableCommandPointSounds, "Switches the command points' sounds off."),
	TVNP_EFFECT(PlayMusicEvent, "PlayMusicEvent(event name)"),
	TVNP_EFFECT(PlaySoundTrack, "PlaySoundTrack(name)"),
	TVNP_EFFECT(StopSoundTrack, "Stops the soundtrack."),
	TVNP_EFFECT(FadeIn, "FadeIn(colour, time, id)"),
	TVNP_EFFECT(FadeOut, "FadeOut(time, id)"),
	TVNP_EFFECT(StopFade, "Clears the fade."),
	TVNP_EFFECT(OverrideGlobalLodFudge, "OverrideGlobalLodFudge(value)"),
	TVNP_EFFECT(OverrideGlobalLodFudgeRelative, "OverrideGlobalLodFudgeRelative(factor)"),
	TVNP_EFFECT(EnableWarFilter, "EnableWarFilter(flag)"),
	TVNP_EFFECT(AddArea, "AddArea(position, preset name)"),
	TVNP_EFFECT(EnableAutoMoods, "EnableAutoMoods(flag)"),
	TVNP_EFFECT(SetMoodFrame, "SetMoodFrame(frame name, interpolation length)"),
	TVNP_EFFECT(EnableDZModel, "EnableDZModel(index, flag)"),
	TVNP_EFFECT(SetCommandPointVisible, "SetCommandPointVisible(command point name, flag)"),
	TVNP_EFFECT(LoadOrderRestrictionMask, "LoadOrderRestrictionMask(image file)"),
	TVNP_EFFECT(EnableOrderRestrictionMask, "Switches the order mask on."),
	TVNP_EFFECT(DisableOrderRestrictionMask, "Switches the order mask off."),
	TVNP_EFFECT(EnableTARestriction, "EnableTARestriction(corner, corner)"),
	TVNP_EFFECT(DisableTARestriction, "Removes the tactical-aid rectangle."),
	{"EnableEnterBuildingRestriction", locNoEffect, METH_VARARGS, "Nothing."},
	{"DisableEnterBuildingRestriction", locNoEffect, METH_VARARGS, "Nothing."},
	{nullptr, nullptr, 0, nullptr},
};
#undef TVNP_EFFECT
