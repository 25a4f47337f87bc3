// What the clan, group, clan-match and guestbook listeners of one player
// heard, as "kind: details" lines, for the tests of those services.
#pragma once

#include "QVH_Banner.h"
#include "QVH_BannerAnswer.h"
#include "QVH_BannerList.h"
#include "QVH_CanPlayClanMatchResponse.h"
#include "QVH_ClanColosseumListing.h"
#include "QVH_ClanBriefInfo.h"
#include "QVH_ClanGuestbook.h"
#include "QVH_ClanInfo.h"
#include "QVH_ClanListener.h"
#include "QVH_ClanMatchChallenge.h"
#include "QVH_GameServerReservation.h"
#include "QVH_ICanPlayClanMatchListener.h"
#include "QVH_IClanGuestbookListener.h"
#include "QVH_IClanSearchResultsListener.h"
#include "QVH_IBannerMessagingListener.h"
#include "QVH_IClanColosseumListener.h"
#include "QVH_IGangExclusiveJoinServerRights.h"
#include "QVH_IGangListener.h"
#include "QVH_IMatchChallengeListener.h"
#include "QVH_IOptionalContentsListener.h"
#include "QVH_IServerInviteListener.h"
#include "QVH_IWaitForSlotListener.h"
#include "QVH_MatchChallengeResponse.h"
#include "QVH_MatchInvite.h"
#include "QVH_MatchInviteResponse.h"
#include "QVH_MatchServerAck.h"
#include "QVH_Messaging.h"
#include "QVH_OptionalContent.h"
#include "QVH_Profile.h"
#include "QVH_ProfileEditableVariablesProtocol.h"
#include "QVH_ProfileGuestbookProtocol.h"
#include "QVH_VornholdNotifications.h"

#include <cstdio>
#include <string>
#include <vector>

namespace QVH_Test
{
	// A null pointer gives an empty text. Each 16-bit unit outside ASCII becomes one '?', so a
	// character made of two units gives two, and different names can end up alike.
	inline std::string Text(const char16_t* aText)
	{
		std::string text;
		for (; aText && *aText; ++aText)
			text += *aText < 128 ? char(*aText) : '?';
		return text;
	}

	// One object takes the callbacks of all these services and turns nearly every one into a line
	// of myLines, in the order they arrive. Tests compare these lines as whole strings, so a
	// change of wording or spacing here breaks them. Found clans are counted instead, and
	// guestbook entries are kept apart in myLastEntries.
	class CommunityRecorder : public QVH_ClanListener, public QVH_IClanSearchResultsListener, public QVH_IGangListener,
		public QVH_IMatchChallengeListener, public QVH_ICanPlayClanMatchListener, public QVH_IServerInviteListener,
		public QVH_IGangExclusiveJoinServerRights, public QVH_IClanGuestbookListener,
		public QVH_ProfileGuestbookProtocol::QVH_IProfileGuestbookListener,
		public QVH_ProfileEditableVariablesProtocol::QVH_IProfileEditablesListener, public QVH_VornholdNotifications,
		public QVH_IClanColosseumListener, public QVH_IBannerMessagingListener, public QVH_IOptionalContentsListener,
		public QVH_IWaitForSlotListener
	{
	public:
		// Every listener list of aMessaging but the notifications'.
		void Listen(QVH_Messaging& aMessaging)
		{
			// Hands over this object's address, and nothing here takes it back, so the recorder
			// must stay alive as long as aMessaging may call it. Search results, exclusive join
			// rights and optional contents are not added here either.
			aMessaging.AddClanListener(this);
			aMessaging.AddGangListener(this);
			aMessaging.AddMatchChallengeListener(this);
			aMessaging.AddCanPlayClanMatchListener(this);
			aMessaging.AddServerInviteListener(this);
			aMessaging.AddClanGuestbookListener(this);
			aMessaging.AddProfileGuestbookListener(this);
			aMessaging.AddProfileEditablesListener(this);
			aMessaging.AddClanColosseumListener(this);
			aMessaging.AddBannerMessagingListener(this);
			aMessaging.AddWaitForSlotListener(this);
		}

		bool OnCreateClanResponse(u8 aStatus, u32 aClanId) override
		{
			Add("create " + std::to_string(aStatus) + " " + std::to_string(aClanId));
			// The answer is chosen by the test through the flag before the response comes; the
			// line is recorded either way.
			return myKeepOnCreateFlag;
		}
		void OnFullClanInfoResponse(const QVH_ClanInfo& anInfo) override
		{
			std::string line = "full " + std::to_string(anInfo.myClanId) + " " + Text(anInfo.myName.GetText()) + " ["
				+ Text(anInfo.myTag.GetText()) + "] " + Text(anInfo.myMotto.GetText()) + " members";
			// At most four member ids are written, while the number in brackets counts them all:
			// six members give "members 11 12 13 14 (6) week 11".
			for (s32 i = 0; i < anInfo.myMembers.Count() && i < 4; ++i)
				line += " " + std::to_string(anInfo.myMembers[i]);
			line += " (" + std::to_string(anInfo.myMembers.Count()) + ") week " + std::to_string(anInfo.myPlayerOfTheWeek);
			Add(line);
		}
		void OnBriefClanInfoResponse(const QVH_ClanBriefInfo& anInfo) override
		{
			Add("brief " + std::to_string(anInfo.myClanId) + " " + Text(anInfo.myName.GetText()) + " [" + Text(anInfo.myTag.GetText()) + "]");
		}
		void ReceiveClanInvite(const char16_t* anInviter, const char16_t* aClan, u32 aMessageId, u32 aClanId) override
		{
			// The clan's id comes first and the message's id last, the other way round from the
			// parameters: "clan invite 5 Alda/Owls #9".
			Add("clan invite " + std::to_string(aClanId) + " " + Text(anInviter) + "/" + Text(aClan) + " #" + std::to_string(aMessageId));
		}
		void OnJoinedClan() override { Add("joined clan"); }
		void OnLeftClan() override { Add("left clan"); }
		void ReceiveMatchingClan(const QVH_ClanBriefInfo& aClan) override
		{
			// A match adds no line, so a search with many results does not flood myLines. Its end
			// does, through NoMoreMatchingClansFound.
			++myFoundClans;
			myLastFound = Text(aClan.myName.GetText());
		}
		void NoMoreMatchingClansFound(bool anyFoundFlag) override { Add(anyFoundFlag ? "search end: found" : "search end: none"); }
		void GangReceiveInviteToGang(const QVH_Profile& anInviter, const char16_t* aRoom) override
		{
			// The inviter is written by profile id, not by name.
			Add("gang invite " + std::to_string(anInviter.myProfileId) + " " + Text(aRoom));
		}
		void GangReceiveInviteResponse(const QVH_Profile& anAnswering, bool anAcceptedFlag) override
		{
			Add("gang answer " + std::to_string(anAnswering.myProfileId) + (anAcceptedFlag ? " yes" : " no"));
		}
		void GameServerReserved(const QVH_GameServerReservation& aReservation) override
		{
			// Only the number of map hashes is written, not the hashes themselves.
			Add("reserved " + std::to_string(aReservation.myCookie) + " server " + std::to_string(aReservation.myServerId)
				+ " maps " + std::to_string(aReservation.myMapHashes.Count()));
		}
		void ClanChallengeReqReceived(const QVH_ClanMatchChallenge& aChallenge) override
		{
			Add("challenge " + Text(aChallenge.myClanName.GetText()) + " cookie " + std::to_string(aChallenge.myCookie) + " from "
				+ std::to_string(aChallenge.myChallengerId) + " map " + std::to_string(aChallenge.myMapHash) + " size "
				+ std::to_string(aChallenge.myTeamSize));
		}
		void ClanChallengeRspReceived(const QVH_MatchChallengeResponse& aResponse) override
		{
			// The code is written as the plain number that came, with no check of its range.
			Add("challenge answer " + std::to_string(aResponse.myCookie) + " code " + std::to_string(aResponse.myCode));
		}
		void MatchInviteReqReceived(const QVH_MatchInvite& anInvite) override
		{
			// " hosting" is added only for the host, so a test for the whole line has to know
			// which side it expects.
			Add("match invite " + std::to_string(anInvite.myMatchId) + " from " + std::to_string(anInvite.myInviterId) + " vs "
				+ Text(anInvite.myOpposingClanName.GetText()) + (anInvite.myHostFlag ? " hosting" : ""));
		}
		void MatchInviteRspReceived(const QVH_MatchInviteResponse& aResponse) override
		{
			// The reason is written for an accepted invite too, so a "yes" line also ends in
			// "reason" and a number.
			Add("match answer " + std::to_string(aResponse.myProfileId) + (aResponse.myAcceptedFlag ? " yes" : " no") + " reason "
				+ std::to_string(aResponse.myDeclineReason));
		}
		void ReceiveMatchServerAck(const QVH_MatchServerAck& anAck) override
		{
			Add("server ack " + std::to_string(anAck.myCookie) + (anAck.myPositiveFlag ? " yes" : " no"));
		}
		void ReceiveCanPlayClanMatchRsp(const QVH_CanPlayClanMatchResponse& aResponse) override
		{
			std::string line = "can play " + std::to_string(aResponse.myKind) + " number " + std::to_string(aResponse.myNumber) + ":";
			// One sign for each entry in the order received: three entries may read "can play 1
			// number 3:+-+". With no entries the line ends at the colon.
			for (s32 i = 0; i < aResponse.myEntries.Count(); ++i)
				line += aResponse.myEntries[i].myMayPlayFlag ? "+" : "-";
			Add(line);
		}
		void ReceiveServerInvite(u32 anInviterId, u32 aServerId, u32 aReservation) override
		{
			Add("server invite " + std::to_string(anInviterId) + " server " + std::to_string(aServerId) + " reservation "
				+ std::to_string(aReservation));
		}
		void ReceiveExlusiveJoinRights(bool aGrantedFlag) override { Add(aGrantedFlag ? "join rights yes" : "join rights no"); }
		void ReceiveClanGuestbook(const QVH_ClanGuestbook& aGuestbook) override
		{
			// Entries does two things here: it replaces myLastEntries and returns the count for
			// the line, as in "clan guestbook 4 (2)".
			Add("clan guestbook " + std::to_string(aGuestbook.myRequestId) + Entries(aGuestbook.myEntries));
		}
		void ReceiveProfileGuestbook(const QVH_ProfileGuestbookProtocol::Guestbook& aGuestbook) override
		{
			// The refusal stands between the request's id and the count, as in "profile guestbook
			// 4 refused (0)".
			Add("profile guestbook " + std::to_string(aGuestbook.myRequestId) + (aGuestbook.myPostingRefusedFlag ? " refused" : "")
				+ Entries(aGuestbook.myEntries));
		}
		void ReceiveProfileEditables(const QVH_ProfileEditableVariablesProtocol::Editables& anEditables) override
		{
			// Both texts are written even when empty, which gives "texts motto= homepage=".
			Add("texts motto=" + Text(anEditables.myMotto.GetText()) + " homepage=" + Text(anEditables.myHomepage.GetText()));
		}
		void ReceiveNotification(u32 aCode) override { Add("notification " + std::to_string(aCode)); }
		void ReceiveClanColosseumListing(const QVH_ClanColosseumListing& aListing) override
		{
			// The whole listing becomes one line, with its entries one after the other: "listing 3
			// rating 1200: clan 5 contact 1000 place 2 rating 1150 pro 1 places 1-10 team 5 maps
			// 77 78". Without entries it ends at the colon.
			std::string line = "listing " + std::to_string(aListing.myListingId) + " rating " + Number(aListing.myOwnRating) + ":";
			for (s32 i = 0; i < aListing.myEntries.Count(); ++i)
			{
				const QVH_ClanColosseumEntry& e = aListing.myEntries[i];
				line += " clan " + std::to_string(e.myClanId) + " contact " + std::to_string(e.myContactId) + " place "
					+ std::to_string(e.myLadderPlace) + " rating " + Number(e.myRating) + " pro " + std::to_string(e.mySettings.myProRules)
					+ " places " + std::to_string(e.mySettings.myLadderPlaceFrom) + "-" + std::to_string(e.mySettings.myLadderPlaceTo)
					+ " team " + std::to_string(e.mySettings.myTeamSize) + " maps";
				// With no wanted maps the entry ends in the bare word "maps".
				for (s32 m = 0; m < e.mySettings.myWantedMaps.Count(); ++m)
					line += " " + std::to_string(e.mySettings.myWantedMaps[m]);
			}
			Add(line);
		}
		void ReceiveBannerList(const QVH_BannerList& aList) override
		{
			std::string line = "banner list key " + std::to_string(aList.myKey) + ":";
			// Each item reads address#id/kind. The address is already narrow text and does not go
			// through Text.
			for (s32 i = 0; i < aList.myItems.Count(); ++i)
				line += " " + std::string(aList.myItems[i].myAddress.GetText()) + "#" + std::to_string(aList.myItems[i].myBannerId)
					+ "/" + std::to_string(aList.myItems[i].myKind);
			Add(line);
		}
		void ReceiveBannerAnswer(const QVH_BannerAnswer& anAnswer) override
		{
			char flags[8];
			// At least two digits, so flags of 10 read "0x0A". The buffer has room for five
			// digits, and snprintf cuts off what goes beyond.
			snprintf(flags, sizeof(flags), "0x%02X", unsigned(anAnswer.myFlags));
			Add("banner answer " + std::to_string(anAnswer.myBannerId) + " flags " + flags + " replacement "
				+ std::to_string(anAnswer.myReplacementId) + " " + anAnswer.myAddress.GetText());
		}
		void ReceiveBanner(const QVH_Banner& aBanner) override
		{
			Add("banner " + std::to_string(aBanner.myBannerId) + " " + aBanner.myAddress.GetText() + " key "
				+ std::to_string(aBanner.myKey) + " kind " + std::to_string(aBanner.myKind));
		}
		void ReceiveOptionalContents(const QC_HybridArray<QVH_OptionalContent, 4>& aContents) override
		{
			std::string line = "contents:";
			for (s32 i = 0; i < aContents.Count(); ++i)
				line += " " + Content(aContents[i]);
			Add(line);
		}
		void ReceiveOptionalContentsRetry(const QVH_OptionalContent& aContent) override { Add("retry " + Content(aContent)); }
		void ReceiveSlotReservation(u32 aServerId, u32 aReservation) override
		{
			Add("slot " + std::to_string(aServerId) + " reservation " + std::to_string(aReservation));
		}

		bool Has(const std::string& aLine) const
		{
			for (const std::string& line : myLines)
			{
				// The whole line must match. Lines stay once recorded, so when the same line is
				// expected a second time Has is already true; count with Starting or clear myLines
				// first.
				if (line == aLine)
					return true;
			}
			return false;
		}
		// The lines that start with aStart.
		std::vector<std::string> Starting(const std::string& aStart) const
		{
			std::vector<std::string> lines;
			for (const std::string& line : myLines)
			{
				// A line shorter than aStart compares as different, so no length check is needed.
				// The start need not end at a word: "clan" finds the invites and the guestbooks.
				if (line.compare(0, aStart.size(), aStart) == 0)
					lines.push_back(line);
			}
			return lines;
		}

		// What OnCreateClanResponse answers. Set it before the response can arrive.
		bool myKeepOnCreateFlag = true;
		// Counts over all searches of this recorder. Nothing here sets it back, so a test with a
		// second search has to do that or compare differences.
		int myFoundClans = 0;
		// The name of the latest match only; each further one overwrites it.
		std::string myLastFound;
		// Only grows here, as each callback appends. It is public, so a test can clear it between
		// steps.
		std::vector<std::string> myLines;
		// The last guestbook's entries as "text|time|author|id".
		std::vector<std::string> myLastEntries;

	private:
		void Add(const std::string& aLine) { myLines.push_back(aLine); }
		static std::string Number(f32 aValue)
		{
			char text[32];
			// Writes up to six significant digits and no trailing zeros, so 1200 gives "1200" and
			// 0.5 gives "0.5", where std::to_string would give "1200.000000".
			snprintf(text, sizeof(text), "%g", double(aValue));
			return text;
		}
		static std::string Content(const QVH_OptionalContent& aContent)
		{
			// The form is hash=name@address/mirror, for example "77=Harbor@files/harbor/2".
			return std::to_string(aContent.myMapHash) + "=" + aContent.myName.GetText() + "@" + aContent.myAddress.GetText() + "/"
				+ std::to_string(aContent.myMirrorId);
		}
		std::string Entries(const QC_HybridArray<QVH_GuestbookEntry, 32>& anEntries)
		{
			// Clan and profile guestbooks share this list, so the later one replaces the earlier,
			// and an empty guestbook leaves it empty.
			myLastEntries.clear();
			for (s32 i = 0; i < anEntries.Count(); ++i)
			{
				const QVH_GuestbookEntry& entry = anEntries[i];
				// The last number is the message's id, as in "hello|100|1000|4" for message 4 by
				// author 1000 at time 100.
				myLastEntries.push_back(Text(entry.myText.GetText()) + "|" + std::to_string(entry.myTime) + "|"
					+ std::to_string(entry.myAuthorId) + "|" + std::to_string(entry.myMessageId));
			}
			return " (" + std::to_string(anEntries.Count()) + ")";
		}
	};
} // namespace QVH_Test
