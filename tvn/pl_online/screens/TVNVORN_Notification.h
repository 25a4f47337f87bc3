// TVNVORN_Notification: the small pop-up of the online screens
// ("Vornhold_Notification_WIP") that announces what the user may act on (a
// group invitation, a clan-match invitation). Notifications queue up and
// show one at a time, the front one with its text on "myText_NotificationText"
// and its caption on the button "myButton_Notice". Pressing the button tells
// the notification's owner (action 0); one left alone for 30 s after it
// showed runs out (action 1). Either way it goes and the next one shows.
//
// Notifications taken away by RemoveNotifications, CancelNotifications or by
// another screen closing every GUI get no callback. An owner's destruction
// takes its notifications away (Callback's destructor), and so does the
// pop-up's own: no callback ever reaches a deleted owner.
//
// Times are the online client's clock (QVH_Clock, wrap-safe). The session
// makes the one instance (GetInstance while it lives). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <cstdint>
#include <string>
#include <vector>

class QG_Button;
class QG_TextLabel;

class TVNVORN_Notification : public QG_Handler
{
public:
	enum : s32
	{
		ACTION_PRESSED = 0,
		ACTION_RAN_OUT = 1,
	};
	static constexpr u32 LIFETIME_SECONDS = 30;
	static constexpr u32 TEXT_CAPACITY = 255;
	static constexpr u32 CAPTION_CAPACITY = 31;

	class Callback
	{
	public:
		// Takes this owner's notifications away.
		virtual ~Callback();
		virtual void OnNotification(uintptr_t aUserData, s32 anAction) = 0;
	};

	explicit TVNVORN_Notification(QG_Manager* aManager);
	~TVNVORN_Notification() override;

	static TVNVORN_Notification* GetInstance() { return ourInstance; }

	// Queues the notification (texts cut to 255 and 31 characters) and opens
	// the pop-up unless it is open. aTag is the owner's four-character kind.
	void AddNotification(
		const char16_t* aText, const char16_t* aCaption, Callback* aCallback, uintptr_t aUserData, u32 aTag);
	void RemoveNotifications(const Callback* aCallback);
	void CancelNotifications(u32 aTag);

	s32 GetCount() const { return s32(myQueue.size()); }
	// The front notification's text (empty without one).
	std::u16string GetFrontText() const;

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

private:
	struct Item
	{
		std::u16string myText;
		std::u16string myCaption;
		Callback* myCallback;
		uintptr_t myUserData;
		u32 myTag;
		u32 myLifetimeSeconds;
	};

	template <typename Match>
	void PrivRemove(Match aMatch);
	// Takes the front item away, tells its owner anAction and shows the
	// next.
	void PrivFinishFront(s32 anAction);
	// Closes the pop-up and opens it again while items remain.
	void PrivCloseAndReopen();
	// Shown and raised over every other GUI.
	void PrivShow();
	bool PrivIsActive() const;
	void PrivLogEmpty() const;

	bool myReadyFlag = false;
	QG_TextLabel* myLabel = nullptr;
	QG_Button* myButton = nullptr;
	std::vector<Item> myQueue;
	u32 myShownAt = 0;
	bool myInternalCloseFlag = false;

	static TVNVORN_Notification* ourInstance;
};
