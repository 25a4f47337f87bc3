/*
 * Turns an animation script into keyframe tracks, one per widget and section name, and plays one
 * section at a time. LoadAnimations snapshots the widgets' layout as their base and builds the
 * keyframes from it, so it must run before the first Apply. SetAnimation picks the section and
 * rewinds; Step moves the time on, and Apply writes the blend for that moment to myAnimCurrent,
 * leaving the widget's own rectangle alone. Tracks are keyed by widget address, so they hold for
 * the widgets present at loading.
 */
#include "QG_GuiAnimator.h"

#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Gui.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace
{
	std::string locName(const char* aName)
	{
		// Section names and the names asked for are cut to the same length, so an overlong name
		// still finds its section.
		return std::string(aName ? aName : "").substr(0, QG_GuiAnimator::MAX_NAME_LENGTH);
	}

	// Escapes replaced from the end of the text: "\\n" becomes a backslash
	// and a newline.
	std::string locReplaceEscapes(const char* aScript)
	{
		std::string text = aScript ? aScript : "";
		// Starts at the last but one character, so text[i + 1] exists: for 5 characters i runs
		// from 3 to 0.
		for (size_t i = text.size() < 2 ? 0 : text.size() - 1; i-- > 0;)
		{
			if (text[i] != '\\')
				continue;
			char replacement = 0;
			switch (text[i + 1])
			{
			case 'n': replacement = '\n'; break;
			case 'r': replacement = '\r'; break;
			case 'b': replacement = '\b'; break;
			case 'a': replacement = '\a'; break;
			case '\\': replacement = '\\'; break;
			case '"': replacement = '"'; break;
			default: continue;
			}
			text.replace(i, 2, 1, replacement);
		}
		return text;
	}

	std::vector<std::string> locTokens(const std::string& aText)
	{
		std::vector<std::string> tokens;
		size_t start = 0;
		while (start < aText.size())
		{
			const size_t end = aText.find_first_of(" \t\r\n", start);
			const size_t stop = end == std::string::npos ? aText.size() : end;
			if (stop > start)
				tokens.push_back(aText.substr(start, stop - start));
			start = stop + 1;
		}
		return tokens;
	}

	void locForEachWidget(QG_Node* aNode, const std::function<void(QG_Widget*)>& aVisit)
	{
		for (s32 i = 0; i < aNode->myChildren.Count(); ++i)
		{
			aVisit(aNode->myChildren[i]);
			locForEachWidget(aNode->myChildren[i], aVisit);
		}
	}

	QG_Keyframe locBase(const QG_Widget* aWidget)
	{
		QG_Keyframe base;
		base.myX = aWidget->myX;
		base.myY = aWidget->myY;
		base.myWidth = aWidget->myWidth;
		base.myHeight = aWidget->myHeight;
		base.myAlpha = aWidget->myAlpha;
		base.myTime = 1.0f;
		return base;
	}

	// One property read after a selector.
	struct Property
	{
		enum Kind
		{
			POSITION,
			SIZE,
			POSITION_REL,
			SIZE_REL,
			ALPHA
		} myKind;
		f32 myA = 0.0f;
		f32 myB = 0.0f;
	};

	QG_Keyframe locApplyProperties(QG_Keyframe aKeyframe, const std::vector<Property>& aProperties)
	{
		// Applied in script order to a copy of the base: with x 0.25, a position_rel of 0.125
		// gives 0.375, while a position after it would replace that sum.
		for (const Property& property : aProperties)
			switch (property.myKind)
			{
			case Property::POSITION:
				aKeyframe.myX = property.myA;
				aKeyframe.myY = property.myB;
				break;
			case Property::SIZE:
				aKeyframe.myWidth = property.myA;
				aKeyframe.myHeight = property.myB;
				break;
			case Property::POSITION_REL:
				aKeyframe.myX += property.myA;
				aKeyframe.myY += property.myB;
				break;
			case Property::SIZE_REL:
				aKeyframe.myWidth += property.myA;
				aKeyframe.myHeight += property.myB;
				break;
			case Property::ALPHA: aKeyframe.myAlpha = property.myA; break;
			}
		return aKeyframe;
	}

	QG_Keyframe locLerp(const QG_Keyframe& aFrom, const QG_Keyframe& aTo, f32 aFactor)
	{
		QG_Keyframe result = aTo;
		result.myX = aFrom.myX + (aTo.myX - aFrom.myX) * aFactor;
		result.myY = aFrom.myY + (aTo.myY - aFrom.myY) * aFactor;
		result.myWidth = aFrom.myWidth + (aTo.myWidth - aFrom.myWidth) * aFactor;
		result.myHeight = aFrom.myHeight + (aTo.myHeight - aFrom.myHeight) * aFactor;
		result.myAlpha = aFrom.myAlpha + (aTo.myAlpha - aFrom.myAlpha) * aFactor;
		return result;
	}
}

void QG_GuiAnimator::LoadAnimations(QG_Gui* aGui, const char* aScript)
{
	if (!aGui)
		return;
	locForEachWidget(aGui, [](QG_Widget* aWidget) { aWidget->myAnimBase = locBase(aWidget); });
	const std::vector<std::string> tokens = locTokens(locReplaceEscapes(aScript));
	const size_t count = tokens.size();
	std::string section;
	// These hold until the next set, across selectors and sections too. Positions and sizes are
	// divided by width and height: with the defaults, position 512 384 becomes 0.5, 0.5.
	f32 time = 1.0f;
	f32 width = 1024.0f;
	f32 height = 768.0f;
	size_t i = 0;
	while (i < count)
	{
		const std::string& token = tokens[i];
		if (token == "set")
		{
			if (section.empty())
			{
				++i;
				continue;
			}
			if (i + 1 >= count)
			{
				QC_LOG("token(%d) - malformed set statement in script", s32(i));
				break;
			}
			const std::string& keyword = tokens[i + 1];
			const bool knownFlag = keyword == "length" || keyword == "time" || keyword == "width" || keyword == "height";
			if (!knownFlag)
			{
				i += 2;
				continue;
			}
			if (i + 2 >= count)
			{
				QC_LOG("token(%d) - malformed set '%s' in script", s32(i + 1), keyword.c_str());
				break;
			}
			const f32 value = f32(std::atof(tokens[i + 2].c_str()));
			// SetAnimation divides by the length, so anything below 0.0001, text that is not a
			// number included, becomes 1.
			if (keyword == "length")
				myLengths[section] = value < 0.0001f ? 1.0f : value;
			else if (keyword == "time")
				time = value;
			else if (keyword == "width")
				width = value;
			else
				height = value;
			i += 3;
			continue;
		}
		if (token.size() >= 2 && token.front() == '[' && token.back() == ']')
		{
			section = locName(token.substr(1, token.size() - 2).c_str());
			++i;
			continue;
		}
		if (token == "/*")
		{
			// The marks must stand as tokens of their own. Without a closing one, the rest of the
			// script is comment.
			while (i < count && tokens[i] != "*/")
				++i;
			++i;
			continue;
		}
		if (token.size() < 2 || token.back() != ':' || section.empty())
		{
			++i;
			continue;
		}
		// A selector: the widgets it names.
		std::vector<QG_Widget*> selected;
		const std::string name = token.substr(0, token.size() - 1);
		const s32 id = s32(QC_HashString(name.c_str()));
		locForEachWidget(aGui, [&](QG_Widget* aWidget) {
			if (name == "*" || aWidget->myId == id)
				selected.push_back(aWidget);
		});
		++i;
		if (selected.empty())
			continue;
		std::vector<Property> properties;
		bool completeFlag = true;
		while (i < count)
		{
			// The first word that is no property ends the selector and goes back to the outer
			// loop. A comment or a set does so too, and properties after it are skipped.
			const std::string& keyword = tokens[i];
			Property property{Property::ALPHA};
			s32 numbers = 2;
			if (keyword == "position")
				property.myKind = Property::POSITION;
			else if (keyword == "size")
				property.myKind = Property::SIZE;
			else if (keyword == "position_rel")
				property.myKind = Property::POSITION_REL;
			else if (keyword == "size_rel")
				property.myKind = Property::SIZE_REL;
			else if (keyword == "alpha")
				numbers = 1;
			else
				break;
			// The last number sits at i + numbers: with 10 tokens, a position at 7 still has 8 and
			// 9; at 8 it is cut short and the selector is dropped.
			if (i + size_t(numbers) >= count)
			{
				completeFlag = false;
				i = count;
				break;
			}
			const f32 a = f32(std::atof(tokens[i + 1].c_str()));
			const f32 b = numbers == 2 ? f32(std::atof(tokens[i + 2].c_str())) : 0.0f;
			property.myA = numbers == 2 ? a / width : a;
			property.myB = b / height;
			properties.push_back(property);
			i += size_t(numbers) + 1;
		}
		if (!completeFlag)
			break;
		for (QG_Widget* widget : selected)
		{
			QG_Keyframe keyframe = locApplyProperties(widget->myAnimBase, properties);
			keyframe.myTime = time;
			PrivAddKeyframe(widget, section, keyframe);
		}
	}
	// Selects the current name again to pick up a length the script may have changed; this also
	// rewinds.
	SetAnimation(myCurrentName.GetText());
}

void QG_GuiAnimator::PrivAddKeyframe(const QG_Widget* aWidget, const std::string& aSection, const QG_Keyframe& aKeyframe)
{
	Track& track = myTracks[aWidget][aSection];
	// A second keyframe for the same time replaces the first, without merging their properties.
	for (QG_Keyframe& existing : track)
		if (existing.myTime == aKeyframe.myTime)
		{
			existing = aKeyframe;
			return;
		}
	track.push_back(aKeyframe);
	// Apply's search needs the track in order of time.
	std::stable_sort(track.begin(), track.end(),
		[](const QG_Keyframe& aLeft, const QG_Keyframe& aRight) { return aLeft.myTime < aRight.myTime; });
}

void QG_GuiAnimator::SetAnimation(const char* aName)
{
	const std::string name = locName(aName);
	myCurrentName = name.c_str();
	const auto found = myLengths.find(name);
	myLength = found == myLengths.end() ? 1.0f : found->second;
	myInvLength = 1.0f / myLength;
	myTime = 0.0f;
}

void QG_GuiAnimator::Apply(QG_Widget* aWidget)
{
	const f32 played = myTime * myInvLength;
	// x runs from 0 to 1 over the length, or from 1 to 0 in reverse; keyframe times are measured
	// on that scale.
	const f32 x = myReverseFlag ? 1.0f - played : played;
	const Track* track = nullptr;
	const auto widget = myTracks.find(aWidget);
	if (widget != myTracks.end())
	{
		const auto found = widget->second.find(myCurrentName.GetText() ? myCurrentName.GetText() : "");
		if (found != widget->second.end() && !found->second.empty())
			track = &found->second;
	}
	if (!track)
	{
		aWidget->myAnimCurrent = aWidget->myAnimBase;
		aWidget->myAnimatedFlag = false;
	}
	else if (track->size() == 1)
	{
		// A lone keyframe is the end of a blend from the base, whatever its time: from a base
		// alpha of 0.5 to a keyframe alpha of 0.1, factor 0.75 gives 0.2.
		aWidget->myAnimCurrent = locLerp(aWidget->myAnimBase, track->front(), x);
		aWidget->myAnimatedFlag = true;
	}
	else
	{
		size_t c = 0;
		// Finds the first keyframe at or after x, else the last. With keyframes at 0.25 and 0.75,
		// x 0.5 stops at the second with factor (0.5 - 0.25) / 0.5 = 0.5. For the first keyframe
		// the blend starts from the base at time 0.
		while (c + 1 < track->size() && (*track)[c].myTime < x)
			++c;
		QG_Keyframe previous = aWidget->myAnimBase;
		previous.myTime = 0.0f;
		if (c > 0)
			previous = (*track)[c - 1];
		const f32 span = (*track)[c].myTime - previous.myTime;
		// A segment of no length shows its keyframe.
		const f32 factor = span != 0.0f ? (x - previous.myTime) / span : 1.0f;
		aWidget->myAnimCurrent = locLerp(previous, (*track)[c], factor);
		aWidget->myAnimatedFlag = true;
	}
	for (s32 i = 0; i < aWidget->myChildren.Count(); ++i)
		Apply(aWidget->myChildren[i]);
}

void QG_GuiAnimator::ApplyAll(QG_Gui* aGui)
{
	if (!aGui)
		return;
	for (s32 i = 0; i < aGui->myChildren.Count(); ++i)
		Apply(aGui->myChildren[i]);
}

void QG_GuiAnimator::PlayOnActivate(QG_Gui* aGui)
{
	if (!myPlayOnActivateFlag)
		return;
	// x starts at 1 and falls to 0, so a lone keyframe is the starting pose and the base layout
	// the end.
	myReverseFlag = true;
	SetAnimation("start");
	myState = STATE_PLAYING;
	// Applied at once, so that a draw before the first Step shows the starting pose.
	ApplyAll(aGui);
}

void QG_GuiAnimator::Step(QG_Gui* aGui, f32 aFrameTime)
{
	// A long frame counts as MAX_STEP at most, which keeps a stall from skipping the motion. At
	// the full length the time stays there and the last pose is held.
	if (myState == STATE_PLAYING)
		myTime = std::clamp(myTime + std::min(aFrameTime, MAX_STEP), 0.0f, myLength);
	ApplyAll(aGui);
}
