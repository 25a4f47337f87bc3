/*
 * Takes a snapshot of the sound engine's state and draws it as lines of coloured text.
 * PLP_DrawSoundUsageOverlay fetches the engine and the drawer, has Gather copy what it needs into
 * a PLP_SoundUsage, and hands that to PLP_DrawSoundUsage, which knows the screen only through
 * PLP_SoundUsageOutput. As names are copied into strings, the drawing reads nothing from the
 * engine and runs after the sound lock is released. The small helpers before Gather format one
 * line or describe one sound, and the y they are given by reference carries the layout down a
 * column.
 */
#include "PLP_SoundUsageOverlay.h"

#include "QG_GuiDrawer.h"
#include "QS2_Engine.h"
#include "QS2_File.h"
#include "QT_Mutex.h"

#include <cmath>
#include <cstdio>

namespace
{
	// Colours hold alpha in the top byte, then red, green and blue: 0x50 of 0xFF leaves the panel
	// about 31 percent opaque.
	constexpr u32 locPanelColor = 0x50000000u;
	constexpr u32 locYellow = 0xFFFFFF00u;
	constexpr u32 locGreen = 0xFF00FF00u;
	constexpr u32 locRed = 0xFFFF0000u;
	constexpr u32 locOrange = 0xFFFF8000u;
	constexpr u32 locGroupColors[] = { 0xFF00FFFFu, 0xFF00B0FFu, 0xFF0070FFu, 0xFF0000FFu, 0xFF000088u };
	constexpr f32 locLineStep = 0.02f;
	constexpr f32 locTop = 0.05f;
	constexpr f32 locBottom = 0.975f;
	constexpr f32 locLeftX = 0.1f;
	constexpr f32 locRightX = 0.6f;
	constexpr f32 locOverlayIndent = 0.025f;

	// The product is taken in 64 bits because part * 100 would wrap in 32 bits once part exceeds
	// 42949672. 3 of 8 gives 300 / 8 = 37.
	u32 locPercent(u32 aPart, u32 aWhole)
	{
		return aWhole == 0 ? 0u : u32(u64(aPart) * 100u / aWhole);
	}

	// Groups 0 to 3 have a colour of their own; group 4 and those after it share the last one, so
	// the index never leaves the table.
	u32 locGroupColor(size_t aGroup)
	{
		return locGroupColors[aGroup < 4 ? aGroup : 4];
	}

	// Prints at (x, y) and moves y down a line.
	void locLine(PLP_SoundUsageOutput& anOutput, f32 anX, f32& aY, u32 aColor, const char* aText)
	{
		anOutput.PrintLine(anX, aY, aText, aColor);
		aY += locLineStep;
	}

	void locSoundLine(PLP_SoundUsageOutput& anOutput, f32 anX, f32& aY, u32 aColor, const PLP_SoundUsage::Sound& aSound)
	{
		char text[320];
		// Both formats take the same two arguments, so only the text differs with the stream flag.
		// A name too long for the buffer is cut at 319 characters.
		std::snprintf(text, sizeof(text), aSound.myStreamFlag ? "%s [%.1fm] [Streaming]" : "%s [%.1fm]", aSound.myName.c_str(),
			f64(aSound.myDistance));
		locLine(anOutput, anX, aY, aColor, text);
	}

	// Fills in as much as the engine can tell: without an instance the result is empty, and with a
	// missing sound or a channel out of range it has the distance but no name.
	PLP_SoundUsage::Sound locSound(const QS2_Engine& anEngine, const QS2_SoundInstance* anInstance, s32 aChannel)
	{
		PLP_SoundUsage::Sound sound;
		if (!anInstance)
			return sound;
		const f32 dx = anInstance->myX - anEngine.myListenerX;
		const f32 dy = anInstance->myY - anEngine.myListenerY;
		const f32 dz = anInstance->myZ - anEngine.myListenerZ;
		sound.myDistance = std::sqrt(dx * dx + dy * dy + dz * dz);
		const QS2_Sound* shared = anInstance->mySound;
		if (!shared || aChannel < 0 || aChannel >= shared->myChannelCount)
			return sound;
		if (const QS2_File* file = shared->myChannels[aChannel].myFile)
		{
			sound.myName = file->myName ? file->myName : "";
			sound.myStreamFlag = file->myStreamedFlag;
		}
		return sound;
	}
}

PLP_SoundUsage PLP_SoundUsage::Gather(const QS2_Engine& anEngine)
{
	PLP_SoundUsage usage;
	{
		// The lock covers only the walk over the loaded sounds and ends with this block, before
		// the budget groups and the 2D list are read.
		QT_MutexLock lock(QS2_Engine::GetSoundLock());
		for (const QS2_Sound* sound = QS2_Engine::GetFirstSound(); sound; sound = sound->myNext)
		{
			if (!sound->my3DFlag)
				continue;
			// A channel count below zero counts as none; converted directly to unsigned it would
			// add a huge number to the totals.
			const u32 samples = u32(sound->myChannelCount > 0 ? sound->myChannelCount : 0);
			++usage.myLoaded3DSounds;
			usage.myLoaded3DSamples += samples;
			if (sound->myPlayingCount > 0)
			{
				++usage.myActive3DSounds;
				usage.myActive3DSamples += samples;
			}
		}
	}
	for (s32 g = 0; g < anEngine.myBudgetGroups.Count(); ++g)
	{
		const QS2_BudgetGroup* source = anEngine.myBudgetGroups[g];
		// The entry is added before the null test, so a missing group leaves an empty entry and
		// later groups keep the engine's index, which chooses their number and colour on screen.
		BudgetGroup& group = usage.myBudgetGroups.emplace_back();
		if (!source)
			continue;
		// A limit of zero or less becomes capacity 0, which locPercent then shows as 0 percent.
		group.myCapacity = u32(source->myLimit > 0 ? source->myLimit : 0);
		for (s32 i = 0; i < source->myActive.Count(); ++i)
			group.myPlaying.push_back(locSound(anEngine, source->myActive[i].myInstance, source->myActive[i].myChannel));
		for (s32 i = 0; i < source->myWaiting.Count(); ++i)
			group.myDiscarded.push_back(locSound(anEngine, source->myWaiting[i].myInstance, source->myWaiting[i].myChannel));
	}
	for (s32 i = 0; i < anEngine.my2DList.Count(); ++i)
	{
		const QS2_SoundInstance* instance = anEngine.my2DList[i];
		if (!instance || !instance->IsPlaying())
			continue;
		// The name comes from channel 0; the loop below looks at the remaining channels for their
		// stream flag only.
		Sound sound = locSound(anEngine, instance, 0);
		// A 2D sound streams when any of its channels does.
		for (s32 c = 1; instance->mySound && c < instance->mySound->myChannelCount; ++c)
			sound.myStreamFlag = sound.myStreamFlag || locSound(anEngine, instance, c).myStreamFlag;
		usage.myPlaying2D.push_back(sound);
	}
	return usage;
}

void PLP_DrawSoundUsage(const PLP_SoundUsage& aUsage, PLP_SoundUsageOutput& anOutput)
{
	// The left edges repeat locLeftX and locRightX, so moving a column means changing both its
	// panel and its constant.
	const f32 left[4] = { 0.1f, locTop, 0.45f, locBottom };
	const f32 right[4] = { 0.6f, locTop, 0.95f, locBottom };
	anOutput.DrawPanel(left, locPanelColor);
	anOutput.DrawPanel(right, locPanelColor);

	u32 playing = 0;
	u32 capacity = 0;
	u32 discarded = 0;
	for (const PLP_SoundUsage::BudgetGroup& group : aUsage.myBudgetGroups)
	{
		playing += u32(group.myPlaying.size());
		capacity += group.myCapacity;
		discarded += u32(group.myDiscarded.size());
	}
	char text[320];
	f32 y = locTop;
	std::snprintf(text, sizeof(text), "TOTAL LOADED 3D SOUNDS: %u. TOTAL ACTIVE 3D SOUNDS: %u", aUsage.myLoaded3DSounds,
		aUsage.myActive3DSounds);
	locLine(anOutput, locLeftX, y, locYellow, text);
	std::snprintf(text, sizeof(text), "TOTAL LOADED 3D SAMPLES: %u. TOTAL ACTIVE 3D SAMPLES: %u", aUsage.myLoaded3DSamples,
		aUsage.myActive3DSamples);
	locLine(anOutput, locLeftX, y, locYellow, text);
	std::snprintf(text, sizeof(text), "TOTAL PLAYING 3D SAMPLES IN BUDGET GROUPS: %u/%u [%u%%]", playing, capacity,
		locPercent(playing, capacity));
	locLine(anOutput, locLeftX, y, locGreen, text);
	std::snprintf(text, sizeof(text), "TOTAL DISCARDED 3D SAMPLES IN BUDGET GROUPS: %u", discarded);
	locLine(anOutput, locLeftX, y, locRed, text);
	// Leaves an empty line: four lines from 0.05 end at 0.13, and the first group starts at 0.15.
	y += locLineStep;
	for (size_t g = 0; g < aUsage.myBudgetGroups.size(); ++g)
	{
		const PLP_SoundUsage::BudgetGroup& group = aUsage.myBudgetGroups[g];
		const u32 color = locGroupColor(g);
		const u32 count = u32(group.myPlaying.size());
		std::snprintf(text, sizeof(text), "SOUND BUDGET GROUP %u: %u/%u [%u%%]. Discarded: %u", u32(g), count, group.myCapacity,
			locPercent(count, group.myCapacity), u32(group.myDiscarded.size()));
		locLine(anOutput, locLeftX, y, color, text);
		for (const PLP_SoundUsage::Sound& sound : group.myPlaying)
			locSoundLine(anOutput, locLeftX + locOverlayIndent, y, color, sound);
		for (const PLP_SoundUsage::Sound& sound : group.myDiscarded)
			locSoundLine(anOutput, locLeftX + locOverlayIndent, y, locRed, sound);
		// Separates the groups. One with two playing sounds and one discarded takes four lines and
		// this gap, so if it starts at 0.15 the next heading is at 0.25.
		y += locLineStep;
	}

	// The right column starts again at the top, whatever height the groups took on the left.
	y = locTop;
	std::snprintf(text, sizeof(text), "TOTAL PLAYING 2D SOUNDS: %u", u32(aUsage.myPlaying2D.size()));
	locLine(anOutput, locRightX, y, locGreen, text);
	y += locLineStep;
	for (const PLP_SoundUsage::Sound& sound : aUsage.myPlaying2D)
	{
		std::snprintf(text, sizeof(text), sound.myStreamFlag ? "%s [Streaming]" : "%s", sound.myName.c_str());
		locLine(anOutput, locRightX + locOverlayIndent, y, sound.myStreamFlag ? locOrange : locYellow, text);
	}
}

namespace
{
	// Passes the overlay's calls on to the GUI drawer. It keeps only a reference, so the drawer
	// must outlive it; here it lives for a single draw.
	class locGuiOutput final : public PLP_SoundUsageOutput
	{
	public:
		explicit locGuiOutput(QG_GuiDrawer& aDrawer)
			: myDrawer(aDrawer)
		{
		}
		void DrawPanel(const f32 aRect[4], u32 aColor) override { myDrawer.DrawRect(aRect, 0.0f, 0u, aColor); }
		void PrintLine(f32 anX, f32 aY, const char* aText, u32 aColor) override
		{
			// The text's rectangle reaches to the screen's right and bottom edges, not to those of
			// the panel, so a long name is not held to the panel's width.
			const f32 rect[4] = { anX, aY, 1.0f, 1.0f };
			myDrawer.PrintTextA(0, rect, aText, aColor, false);
		}

	private:
		QG_GuiDrawer& myDrawer;
	};
}

void PLP_DrawSoundUsageOverlay()
{
	const QS2_Engine* engine = QS2_Engine::ourEngine;
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!engine || !drawer)
		return;
	locGuiOutput output(*drawer);
	PLP_DrawSoundUsage(PLP_SoundUsage::Gather(*engine), output);
}
