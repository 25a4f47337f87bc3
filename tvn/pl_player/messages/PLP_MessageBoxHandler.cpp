// PLP_MessageBoxHandler: the mission's message box (see the header).
#include "PLP_MessageBoxHandler.h"

#include "Ice.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLP_TextFormat.h"
#include "QC_Debug.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Video.h"
#include "QG_Widget.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
	// Tag written on each saved message and matched again by CreateDynamicMember. If it changes,
	// records in existing saves no longer match and are handed to the base class instead.
	const char* const locMessageType = "PLP_MessageBoxHandler::Message";
	// Display time used in place of the message's own length when its named voice can't be
	// created.
	constexpr f32 locMissingAudioSeconds = 10.0f;
	constexpr f32 locEmptyAudioSeconds = 2.0f;
	constexpr f32 locBlinkPeriod = 2.0f;
	constexpr f32 locMarkerRaise = 3.0f;
	// Unit ids from this value up mean the message has no unit, so Update draws the marker at the
	// stored world position.
	constexpr u32 locNoUnit = 512;

	std::string locBoxNarrow(const char* aText)
	{
		return aText ? aText : "";
	}
	// An unsigned parameter; aDefault when absent or no such number.
	u32 locBoxUInt(const PLCO_PersistentDynamicMember& aMember, const char* aName, u32 aDefault)
	{
		// An absent and an empty parameter are treated alike: both give the default.
		const char* text = aMember.GetParameter(aName);
		if (!text || !*text)
			return aDefault;
		char* end = nullptr;
		const unsigned long long value = std::strtoull(text, &end, 10);
		// The whole text must be a number, so "12a" gives the default. The minus test is needed
		// because strtoull accepts "-1" and wraps it to a huge value. The range test rejects
		// 4294967296 and anything larger before the cast would truncate it.
		return end && *end == 0 && text[0] != '-' && value <= 0xFFFFFFFFull ? u32(value) : aDefault;
	}
}

// ---------------------------------------------------------------------------
// The queue and its records

PLP_MessageBoxHandler::MessageQueue::MessageQueue()
{
	(void)LoadMembers();
}

PLP_MessageBoxHandler::MessageQueue::~MessageQueue() = default;

// Writes the current message first and then the waiting ones, with keys counting up from 0. No
// record says which one was current, so after a load it is simply the front of myWaiting and is
// shown again from its start. The first record that can't be created aborts the save with false.
bool PLP_MessageBoxHandler::MessageQueue::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	u32 key = 0;
	auto save = [&aLump, &key](const Message& aMessage) {
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locMessageType, key++);
		if (!member)
			return false;
		member->AddLocStringParameter("myString", aMessage.myString.c_str());
		member->AddStringParameter("myAudioFile", aMessage.myAudioFile.c_str());
		member->AddFloatParameter("myLength", aMessage.myLength);
		member->AddUIntParameter("myType", aMessage.myType);
		member->AddUIntParameter("myName", aMessage.myName);
		member->AddStringParameter("myPortraitFileName", aMessage.myPortraitFileName.c_str());
		member->AddLocStringParameter("myPortraitText", aMessage.myPortraitText.c_str());
		member->AddUIntParameter("myUnitId", aMessage.myUnitId);
		member->AddFloatParameter("myWorldPosition.x", aMessage.myWorldPosition.x);
		member->AddFloatParameter("myWorldPosition.y", aMessage.myWorldPosition.y);
		member->AddFloatParameter("myWorldPosition.z", aMessage.myWorldPosition.z);
		member->AddIntParameter("myBlinkFlag", aMessage.myBlinkFlag ? 1 : 0);
		return true;
	};
	if (myCurrent && !save(*myCurrent))
		return false;
	for (const std::unique_ptr<Message>& message : myWaiting)
		if (!save(*message))
			return false;
	return true;
}

bool PLP_MessageBoxHandler::MessageQueue::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locMessageType) != 0)
		return PLCO_PersistentBase::CreateDynamicMember(aMember);
	auto message = std::make_unique<Message>();
	// Localized strings sit in their own list, so they are found by walking it and comparing
	// names. Null names and values are read as empty text.
	for (s32 i = 0; i < aMember.GetLocStringParameterCount(); ++i)
	{
		const PLCO_PersistentDynamicMember::LocStringParameter& text = aMember.GetLocStringParameterAt(i);
		const char16_t* value = text.myValue.GetText() ? text.myValue.GetText() : u"";
		if (std::strcmp(text.myName.GetText() ? text.myName.GetText() : "", "myString") == 0)
			message->myString = value;
		else if (std::strcmp(text.myName.GetText() ? text.myName.GetText() : "", "myPortraitText") == 0)
			message->myPortraitText = value;
	}
	message->myAudioFile = locBoxNarrow(aMember.GetParameter("myAudioFile"));
	message->myPortraitFileName = locBoxNarrow(aMember.GetParameter("myPortraitFileName"));
	// Paths from a save are checked before use. A rejected one is emptied and the message is kept,
	// so it plays without voice or portrait; an automatic message then takes the empty-audio route
	// in PrivShowNewMessage.
	for (std::string* file : { &message->myAudioFile, &message->myPortraitFileName })
	{
		if (!IsInsideDataRoot(*file))
		{
			QC_ERROR("PLP_MessageBoxHandler: saved file '%s' lies outside the data root, dropped", file->c_str());
			file->clear();
		}
	}
	f32 length = 0.0f;
	message->myLength = aMember.FindFloatParameter("myLength", length) ? length : 0.0f;
	// A missing or malformed type becomes TYPE_BUTTON, and larger numbers are capped to it.
	message->myType = std::min(locBoxUInt(aMember, "myType", TYPE_BUTTON), u32(TYPE_BUTTON));
	message->myName = locBoxUInt(aMember, "myName", 0);
	// The default 0xFFFF lies above locNoUnit, so a record without a unit id keeps its saved
	// position.
	message->myUnitId = locBoxUInt(aMember, "myUnitId", 0xFFFF);
	message->myWorldPosition = QC_Vector3f(aMember.GetFloatParameter("myWorldPosition.x"), aMember.GetFloatParameter("myWorldPosition.y"),
		aMember.GetFloatParameter("myWorldPosition.z"));
	message->myBlinkFlag = aMember.GetBoolParameter("myBlinkFlag");
	// The saved order returns: the records come back by their keys.
	myWaiting.push_back(std::move(message));
	myLoadedKeys.push_back(aMember.GetKey());
	// One insertion-sort step. myLoadedKeys runs parallel to myWaiting, so both must be swapped
	// together. With keys 0 and 2 loaded, an arriving 1 swaps once with 2, giving 0, 1, 2. Equal
	// keys stay in arrival order.
	for (size_t i = myWaiting.size() - 1; i > 0 && myLoadedKeys[i - 1] > myLoadedKeys[i]; --i)
	{
		std::swap(myWaiting[i - 1], myWaiting[i]);
		std::swap(myLoadedKeys[i - 1], myLoadedKeys[i]);
	}
	return true;
}

// Judges the path by its text alone, without touching the disk. An empty path passes, since it
// means no file. A leading slash or backslash, or a colon anywhere, is refused.
bool PLP_MessageBoxHandler::IsInsideDataRoot(const std::string& aFile)
{
	if (aFile.empty())
		return true;
	if (aFile[0] == '/' || aFile[0] == '\\' || aFile.find(':') != std::string::npos)
		return false;
	size_t start = 0;
	while (start <= aFile.size())
	{
		// Splits on both kinds of slash and compares whole parts, so "a..b" passes while "a/../b"
		// is refused, even though it would resolve to a place inside the root.
		const size_t end = aFile.find_first_of("/\\", start);
		const std::string part = aFile.substr(start, end == std::string::npos ? std::string::npos : end - start);
		if (part == "..")
			return false;
		if (end == std::string::npos)
			break;
		start = end + 1;
	}
	return true;
}

// ---------------------------------------------------------------------------
// The screen

PLP_MessageBoxHandler::PLP_MessageBoxHandler(QG_Manager* aManager, Links someLinks)
	: QG_Handler(aManager, "MessageBox")
	, myLinks(std::move(someLinks))
{
	(void)LoadMembers();
	// The keys serve only to order records during loading. Once messages are popped from
	// myWaiting, they would no longer line up with it.
	myQueue.myLoadedKeys.clear();
}

PLP_MessageBoxHandler::~PLP_MessageBoxHandler()
{
	// Releases the voice before any member is destroyed, while the links are still intact.
	myVoice.reset();
}

// Looks up the widgets once. If the gui or one of the six widgets is missing it returns false with
// myBoundFlag still unset, so a later call tries the whole lookup again.
bool PLP_MessageBoxHandler::Activate()
{
	if (!myBoundFlag)
	{
		if (!myGui)
			return false;
		myText = myGui->GetWidget<QG_TextLabel>("Text", false);
		myPlate = myGui->GetBaseWidget("Plate", false);
		myPortraitVideo = myGui->GetWidget<QG_Video>("myVideo_Portrait", false);
		myPortraitText = myGui->GetWidget<QG_TextLabel>("myText_PortraitText", false);
		myPortraitPlate = myGui->GetBaseWidget("Plate01", false);
		myPortraitPlate2 = myGui->GetBaseWidget("Plate02", false);
		if (!myText || !myPlate || !myPortraitVideo || !myPortraitText || !myPortraitPlate || !myPortraitPlate2)
			return false;
		myBoundFlag = true;
	}
	// A message already current is left alone here; Update shows its widgets.
	if (!myQueue.myCurrent)
		PrivShowWidgets(false);
	return true;
}

// Returns true on both paths; a busy pointer only prevents the world mouse input from being
// cancelled.
bool PLP_MessageBoxHandler::HandleEvent(QG_Event& /*anEvent*/)
{
	if (myLinks.myPointerBusy && myLinks.myPointerBusy())
		return true;
	if (myLinks.myCancelWorldMouseInput)
		myLinks.myCancelWorldMouseInput();
	return true;
}

// Builds a message from the entry and appends it; nothing is shown until Update finds no current
// message. Only a null entry gives false.
bool PLP_MessageBoxHandler::QueueMessage(const Ice* anEntry, u32 anId, u32 aUnitId, bool aBlinkFlag, const QC_Vector3f& aPosition)
{
	if (!anEntry)
		return false;
	auto message = std::make_unique<Message>();
	message->myAudioFile = locBoxNarrow(Ice::GetMemberValue(anEntry, "mySoundFile", Ice::FAIL_SILENT));
	message->myPortraitFileName = locBoxNarrow(Ice::GetMemberValue(anEntry, "myVideoPortraitFile", Ice::FAIL_SILENT));
	const std::string type = locBoxNarrow(Ice::GetMemberValue(anEntry, "myType", Ice::FAIL_SILENT));
	// An unknown or missing type falls back to TYPE_BUTTON, which has no timeout and waits for the
	// skip input.
	message->myType = type == "MB_AUTOMATIC" ? TYPE_AUTOMATIC : type == "MB_TIMED" ? TYPE_TIMED : TYPE_BUTTON;
	message->myPortraitText = PLP_LocText(anEntry, "myPortraitText");
	// The member is tested first so that an absent display time gives 0. A timed message of length
	// 0 closes as soon as the clock moves past its start.
	message->myLength = Ice::GetMember(anEntry, "myTimeToShow", Ice::FAIL_SILENT)
		? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTimeToShow", anEntry)
		: 0.0f;
	message->myString = PLP_LocText(anEntry, "myText");
	message->myName = anId;
	message->myUnitId = aUnitId;
	message->myBlinkFlag = aBlinkFlag;
	message->myWorldPosition = aPosition;
	QueueMessage(std::move(message));
	return true;
}

void PLP_MessageBoxHandler::QueueMessage(std::unique_ptr<Message> aMessage)
{
	if (aMessage)
		myQueue.myWaiting.push_back(std::move(aMessage));
}

void PLP_MessageBoxHandler::PrivSetVolumes(f32 aFactor01, f32 aFactor4, f32 aSeconds01, f32 aSeconds4)
{
	if (!myLinks.mySetCategoryVolume)
		return;
	// The factors scale the effects volume, taken as 10 when no link supplies it. Ducking with
	// 0.065 and 0.04 then gives 0.65 for categories 0 and 1 and 0.4 for category 4; closing sets
	// all three to 1.0.
	const f32 effects = myLinks.mySoundEffectsVolume ? myLinks.mySoundEffectsVolume() : 10.0f;
	myLinks.mySetCategoryVolume(0, effects * aFactor01, aSeconds01);
	myLinks.mySetCategoryVolume(1, effects * aFactor01, aSeconds01);
	myLinks.mySetCategoryVolume(4, effects * aFactor4, aSeconds4);
}

// Moves the front waiting message into myCurrent and sets up its voice, end time and widgets.
// Update calls it only when nothing is current.
bool PLP_MessageBoxHandler::PrivShowNewMessage()
{
	// The flag keeps the volumes from being ducked twice; PrivCloseMessage restores them and
	// clears it.
	if (!myDuckedFlag && myLinks.mySetCategoryVolume)
	{
		PrivSetVolumes(0.065f, 0.04f, 2.0f, 0.5f);
		myDuckedFlag = true;
	}
	myQueue.myCurrent.reset();
	if (myQueue.myWaiting.empty())
		return false;
	myQueue.myCurrent = std::move(myQueue.myWaiting.front());
	myQueue.myWaiting.pop_front();
	Message& message = *myQueue.myCurrent;
	const f32 now = QI_Time::ourCurrentTime;
	// Set for every type, but Update reads it only for timed messages. The audio branches below
	// may replace it.
	myEndTime = now + message.myLength;
	myVoice.reset();
	if (!message.myAudioFile.empty())
	{
		if (myLinks.myCreateVoice)
		{
			myVoice = myLinks.myCreateVoice(message.myAudioFile.c_str());
			if (!myVoice)
			{
				QC_ERROR("PLP_MessageBoxHandler::ShowNewMessage(): failed to load audio file '%s'", message.myAudioFile.c_str());
				// An automatic message ends when its voice stops, so without a voice it would
				// close on the next Update. Turning it timed keeps the text readable; button
				// messages are converted here too.
				message.myType = TYPE_TIMED;
				myEndTime = now + locMissingAudioSeconds;
			}
			else if (!myVoice->Play())
			{
				return false;
			}
		}
		else
		{
			message.myType = TYPE_TIMED;
			myEndTime = now + locMissingAudioSeconds;
		}
	}
	else if (message.myType == TYPE_AUTOMATIC)
	{
		// Same reason as for a failed load, but with the shorter time, as no voice was named at
		// all.
		message.myType = TYPE_TIMED;
		myEndTime = now + locEmptyAudioSeconds;
		QC_LOG("PLP_MessageBoxHandler::ShowNewMessage(): warning, automatic message had empty audio, converting to TIMED (2 seconds)");
	}
	if (myText)
	{
		myText->SetText(message.myString.c_str());
		if (myPlate)
		{
			f32 textHeight = 0.0f;
			(void)myText->GetTextHeight(&textHeight);
			// The gap between plate top and text top is repeated below the text. With the plate at
			// 100, the text at 110 and a text height of 40, the plate becomes 2 * 10 + 40 = 60
			// high.
			myPlate->SetHeightRaw(2.0f * (myText->myY - myPlate->myY) + textHeight);
		}
	}
	const bool portraitFlag = !message.myPortraitFileName.empty();
	if (myPortraitVideo && portraitFlag)
		(void)myPortraitVideo->SetVideo(message.myPortraitFileName.c_str());
	if (myPortraitText)
		myPortraitText->SetText(message.myPortraitText.c_str());
	// The portrait file decides for the whole group: without one, the portrait text and both
	// plates are hidden too, even if the text isn't empty.
	for (QG_Widget* widget : { static_cast<QG_Widget*>(myPortraitVideo), static_cast<QG_Widget*>(myPortraitText), myPortraitPlate, myPortraitPlate2 })
		if (widget)
			widget->SetState(portraitFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	// Phase 0 lies in a visible window, so the marker appears at once.
	if (message.myBlinkFlag)
		myBlinkPhase = 0.0f;
	for (QG_Widget* widget : { static_cast<QG_Widget*>(myText), myPlate })
		if (widget)
			widget->SetState(QG_Widget::STATE_NORMAL);
	myShownFlag = true;
	return true;
}

void PLP_MessageBoxHandler::PrivShowWidgets(bool aShowFlag)
{
	// Portrait widgets need a current message that names a portrait file, so showing the box
	// doesn't bring up an empty portrait.
	const bool portraitFlag = aShowFlag && myQueue.myCurrent && !myQueue.myCurrent->myPortraitFileName.empty();
	for (QG_Widget* widget : { static_cast<QG_Widget*>(myText), myPlate })
		if (widget)
			widget->SetState(aShowFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	for (QG_Widget* widget : { static_cast<QG_Widget*>(myPortraitVideo), static_cast<QG_Widget*>(myPortraitText), myPortraitPlate, myPortraitPlate2 })
		if (widget)
			widget->SetState(portraitFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
}

// Shared ending for expired, skipped and purged messages. The voice is stopped but kept; the next
// message or PurgeQueue releases it.
void PLP_MessageBoxHandler::PrivCloseMessage(bool aSilentFlag)
{
	if (myDuckedFlag && myLinks.mySetCategoryVolume)
	{
		PrivSetVolumes(0.1f, 0.1f, 2.0f, 2.0f);
		myDuckedFlag = false;
	}
	if (myVoice && myVoice->IsPlaying())
		myVoice->Stop();
	// Must come before the reset below, because the id is read from the current message. A silent
	// close skips this report.
	if (!aSilentFlag && myQueue.myCurrent && myLinks.myMessageBoxClosed)
		myLinks.myMessageBoxClosed(myQueue.myCurrent->myName);
	myQueue.myCurrent.reset();
	PrivShowWidgets(false);
	myShownFlag = false;
}

// Drives the box by one step per call: it starts a waiting message, or checks and draws the
// current one. Closing returns at once, so the next message starts on a later call.
bool PLP_MessageBoxHandler::Update()
{
	// While the renderer is paused the box is hidden and nothing starts, blinks or closes.
	if (myLinks.myRendererPaused && myLinks.myRendererPaused())
	{
		if (myQueue.myCurrent)
			PrivShowWidgets(false);
		return true;
	}
	if (myPortraitVideo)
	{
		myPortraitVideo->myPausedFlag = myLinks.myGamePaused && myLinks.myGamePaused();
		myPortraitVideo->ApplyPause();
	}
	Message* message = myQueue.myCurrent.get();
	if (!message)
	{
		if (!myQueue.myWaiting.empty())
			(void)PrivShowNewMessage();
		return true;
	}
	// Repeated on each call because the paused branch above may have hidden the widgets.
	PrivShowWidgets(true);
	const f32 now = QI_Time::ourCurrentTime;
	// Button messages match neither condition and so remain until skipped.
	if ((message->myType == TYPE_AUTOMATIC && !(myVoice && myVoice->IsPlaying())) || (message->myType == TYPE_TIMED && now > myEndTime))
	{
		PrivCloseMessage(false);
		return true;
	}
	if (message->myBlinkFlag)
	{
		// The stored position is the starting value; a unit id below locNoUnit lets the link
		// overwrite it, so the marker can follow the unit.
		QC_Vector3f position = message->myWorldPosition;
		if (message->myUnitId < locNoUnit && myLinks.myUnitPosition)
			(void)myLinks.myUnitPosition(message->myUnitId, position);
		// Wraps the phase into 0 to 2 seconds: 1.9 plus a step of 0.2 gives 0.1.
		myBlinkPhase = std::fmod(myBlinkPhase + QI_Time::ourElapsedTime, locBlinkPeriod);
		// Two half-second windows per period: 0.3 and 1.2 are visible, 0.7 and 1.8 are not.
		const bool visibleFlag = myBlinkPhase < 0.5f || (myBlinkPhase >= 1.0f && myBlinkPhase < 1.5f);
		if (visibleFlag && myLinks.myDrawTalkingMarker)
			myLinks.myDrawTalkingMarker(QC_Vector3f(position.x, position.y + locMarkerRaise, position.z));
	}
	// Skipping works for every message type, not just buttons.
	if (myLinks.mySkipPressed && myLinks.mySkipPressed())
		PrivCloseMessage(false);
	return true;
}

// Ends the current message early but leaves the closing to Update, so the closed report still goes
// out. Does nothing unless volumes are ducked and a message is current.
void PLP_MessageBoxHandler::HideMessage(f32 aFadeTime)
{
	if (!myDuckedFlag || !myQueue.myCurrent)
		return;
	// The type must change because the voice is released below; an automatic message without one
	// would close on the next Update instead of after aFadeTime.
	myQueue.myCurrent->myType = TYPE_TIMED;
	myEndTime = QI_Time::ourCurrentTime + aFadeTime;
	// The lower bound keeps a zero or negative time from reaching the fade.
	if (myVoice && myVoice->IsPlaying())
		myVoice->FadeOut(std::max(aFadeTime, 0.01f));
	myVoice.reset();
}

// Drops everything without reporting any message as closed. The silent close also restores the
// volumes and hides the widgets.
void PLP_MessageBoxHandler::PurgeQueue()
{
	PrivCloseMessage(true);
	myVoice.reset();
	myQueue.myWaiting.clear();
	myQueue.myCurrent.reset();
}
