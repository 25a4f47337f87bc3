// QG_GuiAnimator: plays a GUI's animation script. The script names
// animations ("[start]") made of keyframes per widget (position, size,
// relative position and size, alpha) at times that are fractions of the
// animation; the animator moves every widget's drawn rectangle and alpha to
// the interpolated keyframe each frame. The widget's authored rectangle is
// its base keyframe and stays as it is; only drawing uses the animated one.
//
// Script: escapes ("\n", "\r", "\b", "\a", "\\", "\"") are replaced first,
// scanning from the end; the text is then split at blanks into tokens:
//   [name]                      starts the animation "name"
//   set length|time|width|height N
//                               the animation's length in seconds (below
//                               0.0001: 1), the time of the next keyframes,
//                               the authoring size positions are given in
//   widget: / *:                a keyframe for the widget (by name hash) or
//                               for every widget, from the properties after
//                               it: position x y, size w h, position_rel dx
//                               dy, size_rel dw dh, alpha a
//   /* ... */                   a comment
// Activation plays "start" backwards, from its last keyframe to the base:
// a script says where the widgets come from.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"
#include "QG_Widget.h"

#include <map>
#include <string>
#include <vector>

class QG_Gui;

class QG_GuiAnimator
{
public:
	enum : s32
	{
		STATE_IDLE = 0,
		STATE_PLAYING = 2,
	};
	// Longest animation name; longer names are cut.
	static constexpr size_t MAX_NAME_LENGTH = 31;
	// Largest advance of one frame, in seconds.
	static constexpr f32 MAX_STEP = 0.075f;

	void LoadAnimations(QG_Gui* aGui, const char* aScript);
	void SetAnimation(const char* aName);
	// The widget and its children to the current play position.
	void Apply(QG_Widget* aWidget);
	void ApplyAll(QG_Gui* aGui);
	// Activation: "start" from its end, playing, applied at once.
	void PlayOnActivate(QG_Gui* aGui);
	// One frame of aFrameTime seconds.
	void Step(QG_Gui* aGui, f32 aFrameTime);

	typedef std::vector<QG_Keyframe> Track; // sorted by time

	QC_Str<char> myCurrentName;
	std::map<std::string, f32> myLengths;
	f32 myTime = 0.0f;
	f32 myLength = 1.0f;
	f32 myInvLength = 1.0f;
	bool myReverseFlag = false;
	bool myPlayOnActivateFlag = true;
	s32 myState = STATE_IDLE;
	// Per widget, the tracks by animation name.
	std::map<const QG_Widget*, std::map<std::string, Track>> myTracks;

private:
	void PrivAddKeyframe(const QG_Widget* aWidget, const std::string& aSection, const QG_Keyframe& aKeyframe);
};
