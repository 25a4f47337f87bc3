/*
 * Writes and reads the values of the connection request and the approval, in one fixed order per
 * message. Each reader takes the values in the order its writer puts them, so the two have to
 * change together. The readers start behind the delimiter, and for a request CheckVersion has to
 * run first because it consumes the version block. The password comparison stands apart from the
 * messages and works on plain buffers.
 */
#include "TVNR_Handshake.h"

#include "QC_Debug.h"
#include "QC_Str.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

#include <cmath>

void TVNR_Handshake::WriteVersionBlock(QN_WriteMessage& aMessage)
{
	aMessage.WriteUShort(ourBuildNumber);
	aMessage.WriteUShort(ourProtocolVersion);
	aMessage.WriteUShort(ourMinorVersion);
}

bool TVNR_Handshake::CheckVersion(QN_ReadMessage& aMessage)
{
	struct Field
	{
		u16 myExpected;
		const char* myParseError;
		const char* myWrongError;
	};
	static const Field fields[] = {
		{ourBuildNumber, "Could not parse build number", "Wrong build number"},
		{ourProtocolVersion, "Could not parse protocol version", "Wrong protocol version"},
		{ourMinorVersion, "Could not parse minor version", "Wrong minor version"},
	};
	// The table is in the order the block is written. The first failure returns at once and can
	// leave the rest of the block unread, so the message is not positioned for ReadRequestValues
	// after a false.
	for (const Field& field : fields)
	{
		u16 value = 0;
		if (!aMessage.ReadUShort(value))
		{
			QC_LOG("%s", field.myParseError);
			return false;
		}
		if (value != field.myExpected)
		{
			QC_LOG("%s", field.myWrongError);
			return false;
		}
	}
	return true;
}

void TVNR_Handshake::WriteRequest(QN_WriteMessage& aMessage, const Request& aRequest)
{
	aMessage.WriteDelimiter(CONN_REQUEST);
	WriteVersionBlock(aMessage);
	QC_Str<char16_t, 0> password(aRequest.myPassword);
	aMessage.WriteLocString(password);
	aMessage.WriteUChar(aRequest.mySlotCount);
	aMessage.WriteUInt(aRequest.myGangId);
	aMessage.WriteUInt(aRequest.myProfileId);
	aMessage.WriteUInt(aRequest.myRank);
	aMessage.WriteUInt(aRequest.myClanId);
	aMessage.WriteUChar(aRequest.myClanRank);
	QC_Str<char16_t, 0> name(aRequest.myPlayerName);
	aMessage.WriteLocString(name);
	aMessage.WriteUInt(aRequest.myOnlineClientValue);
}

bool TVNR_Handshake::ReadRequestValues(QN_ReadMessage& aMessage, Request& aRequestOut)
{
	// The chain stops at the first value that does not read; those before it are already stored in
	// aRequestOut. Only the form is checked here: a slot count comes through as sent, from 0 to
	// 255.
	return aMessage.ReadLocStringChars(aRequestOut.myPassword, ourPasswordChars)
		&& aMessage.ReadUChar(aRequestOut.mySlotCount) && aMessage.ReadUInt(aRequestOut.myGangId)
		&& aMessage.ReadUInt(aRequestOut.myProfileId) && aMessage.ReadUInt(aRequestOut.myRank)
		&& aMessage.ReadUInt(aRequestOut.myClanId) && aMessage.ReadUChar(aRequestOut.myClanRank)
		&& aMessage.ReadLocStringChars(aRequestOut.myPlayerName, ourPlayerNameChars)
		&& aMessage.ReadUInt(aRequestOut.myOnlineClientValue);
}

void TVNR_Handshake::WriteApproval(QN_WriteMessage& aMessage, const Approval& anApproval)
{
	aMessage.WriteDelimiter(CONN_APPROVED);
	aMessage.WriteUChar(anApproval.mySlot);
	aMessage.WriteUInt(anApproval.mySerial);
	aMessage.WriteUInt(anApproval.myGangId);
	aMessage.WriteUShort(anApproval.myVoicePort);
	aMessage.WriteUInt(anApproval.myVoiceKey);
	aMessage.WriteUInt(anApproval.myReservedValue);
	aMessage.WriteFloat(anApproval.myUnitFrameRate);
}

bool TVNR_Handshake::ReadApprovalValues(QN_ReadMessage& aMessage, Approval& anApprovalOut)
{
	if (!(aMessage.ReadUChar(anApprovalOut.mySlot) && aMessage.ReadUInt(anApprovalOut.mySerial)
			&& aMessage.ReadUInt(anApprovalOut.myGangId) && aMessage.ReadUShort(anApprovalOut.myVoicePort)
			&& aMessage.ReadUInt(anApprovalOut.myVoiceKey) && aMessage.ReadUInt(anApprovalOut.myReservedValue)
			&& aMessage.ReadFloat(anApprovalOut.myUnitFrameRate)))
		return false;
	// The slot becomes the client id that indexes 16-entry tables, and the
	// rate's reciprocal is the unit-frame period.
	if (anApprovalOut.mySlot >= ourNumSlots)
	{
		QC_LOG("Approval with slot %u refused (slots are 0 to %u)", anApprovalOut.mySlot, ourNumSlots - 1);
		return false;
	}
	// Asking for "not above 0" also catches NaN, for which the comparison is false; isfinite then
	// turns away infinity, whose reciprocal would be a period of 0.
	if (!(anApprovalOut.myUnitFrameRate > 0.0f) || !std::isfinite(anApprovalOut.myUnitFrameRate))
	{
		QC_LOG("Approval with unit-frame rate %f refused", double(anApprovalOut.myUnitFrameRate));
		return false;
	}
	return true;
}

bool TVNR_Handshake::PasswordsMatch(const char16_t* aSubmitted, const char16_t* anOwn)
{
	// Both texts are read to the full buffer length, so the time taken tells
	// nothing of where they differ.
	u32 difference = 0;
	bool submittedEndedFlag = false;
	bool ownEndedFlag = false;
	for (u32 i = 0; i < ourPasswordChars; ++i)
	{
		// Once a text has ended it counts as 0 for the remaining units, so leftovers behind the
		// terminator are not read.
		char16_t submitted = submittedEndedFlag ? 0 : aSubmitted[i];
		char16_t own = ownEndedFlag ? 0 : anOwn[i];
		submittedEndedFlag = submittedEndedFlag || submitted == 0;
		ownEndedFlag = ownEndedFlag || own == 0;
		// A differing bit, once set, stays set: "ab" against "abc" gives 0 ^ 0x63 at the third
		// unit, and the result is false even though the later units agree.
		difference |= u32(submitted ^ own);
	}
	return difference == 0;
}
