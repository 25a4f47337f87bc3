/*
 * Holds the search criteria as presence bits beside their values, and streams the present ones in
 * ascending bit order. KindOf decides which setter accepts a criterion and which wire type it has,
 * so the setters, ToStream and FromStream agree. Both stream methods must walk the criteria in the
 * same order, as nothing but the presence bits tells the reader which field comes next.
 */
#include "QVH_ServerFilter.h"

#include "QC_StringUtil.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

namespace
{
enum CriterionKind
{
	KIND_FLAG,
	KIND_NUMBER,
	KIND_TEXT,
};

// Whatever is neither text nor number counts as a flag, numbers past the last criterion included.
// SetFlag therefore also checks CRITERION_COUNT.
CriterionKind KindOf(u32 aCriterion)
{
	if (aCriterion == QVH_ServerFilter::MAP_NAME || aCriterion == QVH_ServerFilter::SERVER_NAME)
		return KIND_TEXT;
	if (aCriterion >= QVH_ServerFilter::PLAYERS && aCriterion <= QVH_ServerFilter::POPULATION)
		return KIND_NUMBER;
	return KIND_FLAG;
}
} // namespace

QVH_ServerFilter::QVH_ServerFilter()
	: myBuildNumber(GAME_BUILD), myProtocolNumber(NETWORK_PROTOCOL), myPresentBits(0), myFlagBits(0), myNumbers()
{
}

void QVH_ServerFilter::SetFlag(Criterion aCriterion, bool aValue)
{
	if (KindOf(aCriterion) != KIND_FLAG || aCriterion >= CRITERION_COUNT)
		return;
	// Value and presence are separate bits: SetFlag(RANKED, false) clears flag bit 1 but sets
	// presence bit 1, which asks for unranked servers instead of leaving the matter open.
	myFlagBits = u16(aValue ? (myFlagBits | (1u << aCriterion)) : (myFlagBits & ~(1u << aCriterion)));
	myPresentBits = u16(myPresentBits | (1u << aCriterion));
}

bool QVH_ServerFilter::GetFlag(Criterion aCriterion) const
{
	return (myFlagBits & (1u << aCriterion)) != 0;
}

void QVH_ServerFilter::SetNumber(Criterion aCriterion, s8 aValue)
{
	if (KindOf(aCriterion) != KIND_NUMBER)
		return;
	// The three numbers are stored from PLAYERS on, so POPULATION (8) lands at 8 - 6 = 2.
	myNumbers[aCriterion - PLAYERS] = aValue;
	myPresentBits = u16(myPresentBits | (1u << aCriterion));
}

s8 QVH_ServerFilter::GetNumber(Criterion aCriterion) const
{
	return KindOf(aCriterion) == KIND_NUMBER ? myNumbers[aCriterion - PLAYERS] : 0;
}

void QVH_ServerFilter::SetText(Criterion aCriterion, const char16_t* aText)
{
	if (KindOf(aCriterion) != KIND_TEXT)
		return;
	(aCriterion == MAP_NAME ? myMapName : myServerName).Assign(aText);
	myPresentBits = u16(myPresentBits | (1u << aCriterion));
}

const char16_t* QVH_ServerFilter::GetText(Criterion aCriterion) const
{
	// A criterion other than SERVER_NAME gives the map name. Presence is not looked at, so ask Has
	// first.
	return aCriterion == SERVER_NAME ? myServerName.GetText() : myMapName.GetText();
}

void QVH_ServerFilter::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt(myBuildNumber);
	aMessage.WriteUInt(myProtocolNumber);
	aMessage.WriteUShort(myPresentBits);
	for (u32 criterion = 0; criterion < CRITERION_COUNT; ++criterion)
	{
		if (!Has(Criterion(criterion)))
			continue;
		switch (KindOf(criterion))
		{
			case KIND_FLAG:
				if (criterion == FURTHER_FLAG)
					aMessage.WriteChar(GetFlag(FURTHER_FLAG) ? 1 : 0);
				else
					aMessage.WriteUChar(GetFlag(Criterion(criterion)) ? 1 : 0);
				break;
			case KIND_NUMBER:
				aMessage.WriteChar(myNumbers[criterion - PLAYERS]);
				break;
			case KIND_TEXT:
				if (criterion == SERVER_NAME)
				{
					// Works on a copy, since the method is const and the record keeps the name as
					// typed.
					QC_StaticLocString<TEXT_CAPACITY> name = myServerName;
					name.TrimLeft();
					QC_TrimRightW(name.GetBuffer());
					QC_WideLowerCase(name.GetBuffer(), name.GetLength());
					aMessage.WriteLocStringChars(name.GetText(), u16(name.GetLength()));
				}
				else
					aMessage.WriteLocStringChars(myMapName.GetText(), u16(myMapName.GetLength()));
				break;
		}
	}
}

bool QVH_ServerFilter::FromStream(QN_ReadMessage& aMessage)
{
	u16 present = 0;
	if (!aMessage.ReadUInt(myBuildNumber) || !aMessage.ReadUInt(myProtocolNumber) || !aMessage.ReadUShort(present))
		return false;
	// Presence is rebuilt as the fields arrive, so after a failure only criteria that were read
	// are present. Bits 14 and 15 of the message match no criterion and are ignored.
	myPresentBits = 0;
	for (u32 criterion = 0; criterion < CRITERION_COUNT; ++criterion)
	{
		if (!(present & (1u << criterion)))
			continue;
		const Criterion which = Criterion(criterion);
		switch (KindOf(criterion))
		{
			case KIND_FLAG:
			{
				if (criterion == FURTHER_FLAG)
				{
					s8 value = 0;
					if (!aMessage.ReadChar(value))
						return false;
					// The byte is signed here, so 0xFF arrives as -1 and means false, while the
					// other flags take any nonzero byte as true.
					SetFlag(which, value > 0);
				}
				else
				{
					u8 value = 0;
					if (!aMessage.ReadUChar(value))
						return false;
					SetFlag(which, value != 0);
				}
				break;
			}
			case KIND_NUMBER:
			{
				s8 value = 0;
				if (!aMessage.ReadChar(value))
					return false;
				SetNumber(which, value);
				break;
			}
			case KIND_TEXT:
			{
				QC_StaticLocString<TEXT_CAPACITY>& text = criterion == MAP_NAME ? myMapName : myServerName;
				if (!aMessage.ReadLocStringChars(text.GetBuffer(), TEXT_CAPACITY))
					return false;
				// The text went straight into the buffer without SetText, so its presence bit is
				// set here.
				myPresentBits = u16(myPresentBits | (1u << criterion));
				break;
			}
		}
	}
	return true;
}
