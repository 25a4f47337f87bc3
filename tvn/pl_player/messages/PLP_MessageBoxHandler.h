// PLP_MessageBoxHandler: the in-game screen of the GUI "MessageBox". It
// shows the mission's scripted messages one at a time, first in first out:
// a text on a plate, with an optional talking-head portrait video and its
// caption, optional spoken audio and an optional blinking marker over the
// speaking unit or a world position. A message closes when its audio ends
// (automatic), after its time (timed), or only when skipped (button, the
// "SKIP_MESSAGEBOX" binding), and the game hears which one closed
// (MessageBoxClosed) unless it was purged. While a message shows the
// game's effect sounds are lowered.
//
// The queue and the showing message survive a save game: the queue
// ("PLP_MessageBoxHandler::MessageQueue") saves each message as a dynamic
// member "PLP_MessageBoxHandler::Message" with its members by name, and a
// load queues them again in their order. A loaded audio or portrait file
// that leaves the data root (an absolute path or "..") is dropped with its
// line: the message shows without it.
//
// What it needs of the view comes through its Links. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QG_Handler.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Ice;
class PLCO_PersistentDynamicMember;
class PLCO_PersistenceDatabaseWriteLump;
class QG_TextLabel;
class QG_Video;
class QG_Widget;

class PLP_MessageBoxHandler : public QG_Handler, public PLCO_Persistent<PLP_MessageBoxHandler>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_MessageBoxHandler";

	enum : u32
	{
		TYPE_AUTOMATIC = 0,
		TYPE_TIMED = 1,
		TYPE_BUTTON = 2,
	};

	// One message, saved by these member names.
	struct Message
	{
		std::u16string myString;
		std::string myAudioFile;
		f32 myLength = 0.0f;
		u32 myType = TYPE_BUTTON;
		u32 myName = 0;
		std::string myPortraitFileName;
		std::u16string myPortraitText;
		u32 myUnitId = 0xFFFF;
		QC_Vector3f myWorldPosition;
		bool myBlinkFlag = false;
	};

	// The waiting messages and the one showing, saved with the game.
	class MessageQueue : public PLCO_Persistent<MessageQueue>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "PLP_MessageBoxHandler::MessageQueue";
		MessageQueue();
		~MessageQueue() override;
		[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
		[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

		std::deque<std::unique_ptr<Message>> myWaiting;
		std::unique_ptr<Message> myCurrent;
		// While a load runs: the saved key of each waiting message.
		std::vector<u32> myLoadedKeys;
	};

	// The spoken audio of a message.
	class Voice
	{
	public:
		virtual ~Voice() = default;
		// Starts it; false when it cannot start.
		virtual bool Play() = 0;
		virtual bool IsPlaying() const = 0;
		virtual void Stop() = 0;
		// Fades out and stops on its own: the voice may be deleted at once.
		virtual void FadeOut(f32 aSeconds) = 0;
	};

	struct Links
	{
		// The sound engine: a voice of a file in sound category 3 (null when
		// it cannot be loaded). Empty: there is no sound engine.
		std::function<std::unique_ptr<Voice>(const char* aFile)> myCreateVoice;
		// A sound category's volume over a time.
		std::function<void(u32 aCategory, f32 aVolume, f32 aSeconds)> mySetCategoryVolume;
		// The profile's sound-effects volume, 0 to 10.
		std::function<f32()> mySoundEffectsVolume;
		// PLCO_IGame::MessageBoxClosed for the local player.
		std::function<void(u32 aName)> myMessageBoxClosed;
		// The renderer's pause mode, the game's pause, the skip binding
		// pressed or held this frame.
		std::function<bool()> myRendererPaused;
		std::function<bool()> myGamePaused;
		std::function<bool()> mySkipPressed;
		// The position of a unit that exists (index below 512).
		std::function<bool(u32 aUnit, QC_Vector3f& aPosition)> myUnitPosition;
		// The talking marker at a world position (the GUI setting
		// "myMessageBoxTalkingMarkerFile" drawn at its own size).
		std::function<void(const QC_Vector3f& aPosition)> myDrawTalkingMarker;
		// The in-world interface owns the pointer; the view cancels the
		// world's mouse input of this frame.
		std::function<bool()> myPointerBusy;
		std::function<void()> myCancelWorldMouseInput;
	};

	PLP_MessageBoxHandler(QG_Manager* aManager, Links someLinks);
	~PLP_MessageBoxHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// The message box list entry of the mission (members "mySoundFile",
	// "myVideoPortraitFile", "myType", "myPortraitText", "myTimeToShow",
	// "myText") queued with the call's id, unit, blink flag and position.
	bool QueueMessage(const Ice* anEntry, u32 anId, u32 aUnitId, bool aBlinkFlag, const QC_Vector3f& aPosition);
	// A ready message queued (tests and the entry form above).
	void QueueMessage(std::unique_ptr<Message> aMessage);
	// The showing message becomes timed, closing after aFadeTime; its audio
	// fades over that time (at least 0.01 s).
	void HideMessage(f32 aFadeTime);
	// Closes the showing message without telling the game and empties the
	// queue.
	void PurgeQueue();

	// Read access for the view and the tests.
	const Message* GetCurrentMessage() const { return myQueue.myCurrent.get(); }
	size_t GetWaitingCount() const { return myQueue.myWaiting.size(); }
	bool IsShown() const { return myShownFlag; }
	bool IsDucked() const { return myDuckedFlag; }
	f32 GetEndTime() const { return myEndTime; }
	// A loaded file name is kept only when it stays inside the data root.
	static bool IsInsideDataRoot(const std::string& aFile);

private:
	bool PrivShowNewMessage();
	void PrivCloseMessage(bool aSilentFlag);
	void PrivShowWidgets(bool aShowFlag);
	void PrivSetVolumes(f32 aFactor01, f32 aFactor4, f32 aSeconds01, f32 aSeconds4);

	Links myLinks;
	MessageQueue myQueue;
	std::unique_ptr<Voice> myVoice;
	f32 myEndTime = 0.0f;
	QG_TextLabel* myText = nullptr;
	QG_Widget* myPlate = nullptr;
	QG_Video* myPortraitVideo = nullptr;
	QG_TextLabel* myPortraitText = nullptr;
	QG_Widget* myPortraitPlate = nullptr;
	QG_Widget* myPortraitPlate2 = nullptr;
	f32 myBlinkPhase = 0.0f;
	bool myShownFlag = false;
	bool myDuckedFlag = false;
	bool myBoundFlag = false;
};
