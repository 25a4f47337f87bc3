// TVNVORN_JoinSameServerScreenHandler: finds one server and joins it (GUI
// "VornholdJoinSameServer_WIP"): the server a friend plays on (the profile
// context menu's join command) or the last joined server by its name (the
// home page's last-server button). The server is asked of the server
// tracker (TVNVORN_ServerLookup); what is found is shown (name, ping,
// players, password, ranked, game time, map, the local map's picture) and
// refreshed by an extended ping every 5 s; each answer refills it and draws
// its game radar on the map's picture ("JS_GAMERADAR" on "myPlate_MapGfx").
// Join joins it with the reservation handed in. No answer
// within 15 s ends the search with "myGames.JoinSame_Error". A server that
// the last clan match file names for this player (TVNVORN_LastClanMatch) is
// joined at once with that match's password.
//
// The labels' texts in the GUI file are templates ("__CURRENTPING__",
// "__NUMPLAYERS__", "__MAXPLAYERS__", "__YESNO__", "__NUMMINUTES__",
// "__NUMSECONDS__", "__CURRENTMAP__"), saved at the first activation. Times
// are the online clock's (QVH_Clock). One instance, made by the session
// (GetInstance while it lives). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <memory>
#include <string>

class Ice;
class QC_Image;
class QG_Button;
class QG_TextLabel;
class QG_Widget;
class TVNVORN_ServerLookup;

class TVNVORN_JoinSameServerScreenHandler : public QG_Handler
{
public:
	static constexpr u32 SEARCH_MS = 15000;
	static constexpr u32 REFRESH_MS = 5000;

	TVNVORN_JoinSameServerScreenHandler(QG_Manager* aManager, const Ice* aTexts);
	~TVNVORN_JoinSameServerScreenHandler() override;

	static TVNVORN_JoinSameServerScreenHandler* GetInstance() { return ourInstance; }

	// A friend's server by its id; aReservation goes with the join.
	void FindServer(u32 aServerId, u32 aReservation);
	// The last joined server by its name.
	void FindServerByName(const char16_t* aName);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	bool IsSearching() const;
	bool IsFound() const;
	const std::u16string& GetStatus() const { return myStatus; }
	// The map picture shown (with its radar), null when none.
	const QC_Image* GetMapPicture() const { return myMapPicture; }

private:
	bool PrivInit();
	bool PrivOpen();
	void PrivStartSearch();
	void PrivSetStatus(const char* aKey);
	void PrivShowView(bool aShownFlag);
	void PrivOnFound();
	void PrivFillView();
	// The found server's map picture with the radar bytes of its last
	// answer, on the map plate; the plate hidden when the map is not local.
	void PrivShowMapPicture();
	void PrivDropMapPicture();
	// An extended ping of the server found.
	void PrivPing();
	void PrivJoin(const char* aPassword);
	void PrivClose();
	const char16_t* PrivText(const char* aKey) const;

	enum Label : u32
	{
		LABEL_SERVER_NAME,
		LABEL_PING,
		LABEL_PLAYERS,
		LABEL_GAME_TIME,
		LABEL_PASSWORD,
		LABEL_RANKED,
		LABEL_MAP,
		LABEL_COUNT,
	};

	const Ice* myTexts;
	std::unique_ptr<TVNVORN_ServerLookup> myLookup;
	QG_TextLabel* myStatusLabel = nullptr;
	QG_TextLabel* myLabels[LABEL_COUNT] = {};
	QG_Widget* myMapPlate = nullptr;
	QG_Button* myJoinButton = nullptr;
	QG_Button* myCancelButton = nullptr;
	u32 myReservation = 0;
	u32 myDeadline = 0;
	u32 myNextRefresh = 0;
	u32 mySeenAnswers = 0;
	QC_Image* myMapPicture = nullptr;
	bool mySearchingFlag = false;
	bool myFoundFlag = false;
	bool myByNameFlag = false;
	bool myInitialisedFlag = false;
	std::u16string myStatus;

	static std::u16string ourTemplates[LABEL_COUNT];
	static TVNVORN_JoinSameServerScreenHandler* ourInstance;
};
