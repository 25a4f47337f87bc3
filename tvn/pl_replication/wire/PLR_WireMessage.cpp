/*
 * Converts a message, held as an id and a list of typed values, to wire bytes and back, following
 * the message's row in PLR_MessageTable. Write walks the row twice with the same kind of visitor:
 * a first pass without a target checks every value and counts bytes, and a second pass writes only
 * once the whole message is known to be valid and to fit. Read walks the row once and appends one
 * value per field. During a walk the visitors remember the last frame header and the last string,
 * because later fields take their form from them. The builder methods only append values;
 * mismatches with the row come to light in GetEncodedSize or Write.
 */
#include "PLR_WireMessage.h"

#include "QC_BitVector.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace
{
	// Largest coordinate a packed position can hold: 1536 * 42.66666 is about 65535.99, just below
	// the 65536 that a u16 cannot store.
	constexpr f32 ourMapSize = 1536.0f;
	constexpr s64 ourHeaderPositionBit = 0x2000;
	// The 512-bit visibility mask, the only bit vector of the protocol.
	constexpr s32 ourBitVectorBits = 512;

	const PLR_MessageDesc* PrivRow(u16 anId, bool aCommandFlag)
	{
		return aCommandFlag ? PLR_MessageTable::FindCommand(anId) : PLR_MessageTable::FindHostMessage(anId);
	}

	// Every letter other than 's' and 'i' comes out as a float, so callers must filter with
	// PrivIsArgumentLetter first.
	PLR_WireKind PrivArgumentKind(char aLetter)
	{
		return aLetter == 's' ? PLR_WireKind::S : aLetter == 'i' ? PLR_WireKind::IN : PLR_WireKind::FL;
	}

	bool PrivIsArgumentLetter(char aLetter) { return aLetter == 's' || aLetter == 'i' || aLetter == 'f'; }

	// Also serves as the test for integer kinds: false means the kind is not stored as an integer
	// and the outputs are untouched. HDR counts as a 16-bit integer here.
	bool PrivIntegerRange(PLR_WireKind aKind, s64& aMinOut, s64& aMaxOut)
	{
		switch (aKind)
		{
		case PLR_WireKind::BL: aMinOut = 0; aMaxOut = 1; return true;
		case PLR_WireKind::CH: aMinOut = -128; aMaxOut = 127; return true;
		case PLR_WireKind::UC: aMinOut = 0; aMaxOut = 255; return true;
		case PLR_WireKind::SH: aMinOut = -32768; aMaxOut = 32767; return true;
		case PLR_WireKind::US:
		case PLR_WireKind::HDR: aMinOut = 0; aMaxOut = 65535; return true;
		case PLR_WireKind::IN: aMinOut = INT32_MIN; aMaxOut = INT32_MAX; return true;
		case PLR_WireKind::UI: aMinOut = 0; aMaxOut = UINT32_MAX; return true;
		case PLR_WireKind::I6: aMinOut = INT64_MIN; aMaxOut = INT64_MAX; return true;
		default: return false;
		}
	}

	// Bytes of a fixed-size kind without its tag. Strings and bit vectors give 0 because their
	// length depends on the value, and POS gives 0 because it must first be resolved to V3 or P3.
	u32 PrivScalarSize(PLR_WireKind aKind)
	{
		switch (aKind)
		{
		case PLR_WireKind::BL:
		case PLR_WireKind::CH:
		case PLR_WireKind::UC: return 1;
		case PLR_WireKind::SH:
		case PLR_WireKind::US:
		case PLR_WireKind::AN:
		case PLR_WireKind::HDR: return 2;
		case PLR_WireKind::IN:
		case PLR_WireKind::UI:
		case PLR_WireKind::FL: return 4;
		case PLR_WireKind::I6:
		case PLR_WireKind::V2: return 8;
		case PLR_WireKind::P3: return 6;
		case PLR_WireKind::V3: return 12;
		default: return 0;
		}
	}


	// Checks the values against the row, counts the bytes and, with a
	// message, writes them.
	class WriteVisitor final : public PLR_FieldVisitor
	{
	public:
		WriteVisitor(const PLR_WireMessage& aSource, QN_WriteMessage* aTarget, bool aTaggedFlag)
			: mySource(aSource), myTarget(aTarget), myTaggedFlag(aTaggedFlag)
		{
		}

		bool Field(PLR_WireKind aKind, s64* aCountOut) override
		{
			if (aKind == PLR_WireKind::ARGS)
			{
				// A copy is needed: an 's' argument goes through PrivValue, which overwrites
				// myLastText while this loop is still reading the letters. With "sif" the row
				// expects three more values, a text, an integer and a float.
				std::string kinds = myLastText;
				for (char letter : kinds)
					if (PrivIsArgumentLetter(letter) && !PrivValue(PrivArgumentKind(letter), nullptr))
						return false;
				return true;
			}
			return PrivValue(aKind, aCountOut);
		}
		// Bits 9 to 12 of the header. For 9221 (8192 + 2 * 512 + 5) the shift gives 18 and the
		// mask leaves 2 shooters; the mask is needed to drop the position bit. Before a header has
		// been seen the result is 0.
		s64 HeaderCount() const override { return (myHeader >> 9) & 15; }

		// Does not include the delimiter's own tag; GetEncodedSize and Write add those 2 bytes.
		// SetAP ("IN IN FL") comes to 2 + 3 * 4 = 14 bytes untagged, and to 2 + 3 * 6 + 2 = 22
		// tagged.
		u32 mySize = 2 + 0; // the delimiter
		const char* myError = nullptr;
		// Number of values consumed so far. After a successful walk it must equal the number of
		// values in the message, otherwise some were left over.
		u32 myIndex = 0;

	private:
		bool PrivFail(const char* aWhat)
		{
			myError = aWhat;
			return false;
		}

		bool PrivValue(PLR_WireKind aKind, s64* aCountOut)
		{
			if (myIndex >= mySource.myValues.size())
				return PrivFail("too few values");
			// Fields are matched to values by position alone, so a list count larger than the
			// groups supplied takes values meant for later fields or runs out of them.
			const PLR_WireMessage::Value& value = mySource.myValues[myIndex++];
			using VC = PLR_WireMessage::ValueClass;
			s64 low = 0;
			s64 high = 0;
			if (PrivIntegerRange(aKind, low, high))
			{
				if (value.myClass != VC::INTEGER)
					return PrivFail("an integer field given another value");
				// Refusing here keeps the casts in PrivWriteInteger lossless: 300 for a UC field
				// fails instead of going out as 44.
				if (value.myInt < low || value.myInt > high)
					return PrivFail("an integer out of its field's range");
				if (aCountOut)
					*aCountOut = value.myInt;
				if (aKind == PLR_WireKind::HDR)
					myHeader = value.myInt;
				mySize += PrivScalarSize(aKind) + (myTaggedFlag ? 2 : 0);
				PrivWriteInteger(aKind, value.myInt);
				return true;
			}
			switch (aKind)
			{
			case PLR_WireKind::FL:
			case PLR_WireKind::AN:
				if (value.myClass != VC::FLOAT)
					return PrivFail("a float field given another value");
				// Written as a negated range so that NaN, for which both comparisons are false, is
				// refused too. -8 is allowed, 8 is not.
				if (aKind == PLR_WireKind::AN && !(value.myFloat[0] >= -8.0f && value.myFloat[0] < 8.0f))
					return PrivFail("an angle outside -8 to 8");
				mySize += PrivScalarSize(aKind) + (myTaggedFlag ? 2 : 0);
				if (myTarget)
					aKind == PLR_WireKind::FL ? myTarget->WriteFloat(value.myFloat[0]) : myTarget->WriteAngle(value.myFloat[0]);
				return true;
			case PLR_WireKind::V2:
			case PLR_WireKind::V3:
			case PLR_WireKind::P3:
			case PLR_WireKind::POS:
			{
				if (value.myClass != VC::VECTOR)
					return PrivFail("a vector field given another value");
				PLR_WireKind kind = aKind;
				// The header decides the form: with bit 13 set the position takes 12 bytes as V3,
				// otherwise 6 bytes as P3. Only the packed form is limited to the map, so a unit
				// outside it needs the bit set.
				if (kind == PLR_WireKind::POS)
					kind = (myHeader & ourHeaderPositionBit) ? PLR_WireKind::V3 : PLR_WireKind::P3;
				if (kind == PLR_WireKind::P3 && !PLR_WireMessage::IsInsideMap(value.myFloat))
					return PrivFail("a packed position outside 0 to 1536");
				mySize += PrivScalarSize(kind) + (myTaggedFlag ? 2 : 0);
				if (!myTarget)
					return true;
				if (kind == PLR_WireKind::V2)
					myTarget->WriteVector2(QC_Vector2f(value.myFloat[0], value.myFloat[1]));
				else if (kind == PLR_WireKind::V3)
					myTarget->WriteVector3(QC_Vector3f(value.myFloat[0], value.myFloat[1], value.myFloat[2]));
				else
					myTarget->WritePackedPosition(QC_Vector3f(value.myFloat[0], value.myFloat[1], value.myFloat[2]));
				return true;
			}
			case PLR_WireKind::S:
				if (value.myClass != VC::TEXT)
					return PrivFail("a string field given another value");
				// 0xFFFE characters plus the terminator make 0xFFFF, the most a u16 count can
				// express. A zero inside is refused because WriteString gets only a pointer and
				// could not tell it from the end, so the counted size would no longer match.
				if (value.myText.size() > 0xFFFE || value.myText.find('\0') != std::string::npos)
					return PrivFail("a string too long or with a zero inside");
				myLastText = value.myText;
				// Count, characters and terminator: "abc" takes 2 + 3 + 1 = 6 bytes. No tag is
				// added, even in a tagged stream.
				mySize += 2 + u32(value.myText.size()) + 1;
				if (myTarget)
					myTarget->WriteString(value.myText.c_str());
				return true;
			case PLR_WireKind::W:
				if (value.myClass != VC::WIDE)
					return PrivFail("a wide string field given another value");
				if (value.myWide.size() > 0xFFFE || value.myWide.find(u'\0') != std::u16string::npos)
					return PrivFail("a wide string too long or with a zero inside");
				// Two bytes per UTF-16 unit, terminator included: u"abc" takes 2 + 2 * 4 = 10
				// bytes.
				mySize += 2 + 2 * (u32(value.myWide.size()) + 1);
				if (myTarget)
					myTarget->WriteLocStringChars(value.myWide.c_str(), u16(value.myWide.size()));
				return true;
			case PLR_WireKind::BV:
			{
				if (value.myClass != VC::BITS)
					return PrivFail("a bit vector field given another value");
				if (value.myBytes.size() * 8 > size_t(ourBitVectorBits))
					return PrivFail("a bit vector longer than 512 bits");
				mySize += 2 + u32(value.myBytes.size()) + (myTaggedFlag ? 2 : 0);
				if (!myTarget)
					return true;
				QC_BitVector bits;
				bits.Init(s32(value.myBytes.size() * 8));
				// Lowest bit first within each byte: bit 10 comes from byte 1, mask 1 << 2.
				for (size_t i = 0; i < value.myBytes.size() * 8; ++i)
					if (value.myBytes[i / 8] & (1u << (i % 8)))
						bits.SetBit(s32(i));
				myTarget->WriteBitVector(bits);
				return true;
			}
			default:
				return PrivFail("a field kind without a value");
			}
		}

		void PrivWriteInteger(PLR_WireKind aKind, s64 aValue)
		{
			if (!myTarget)
				return;
			switch (aKind)
			{
			case PLR_WireKind::BL: myTarget->WriteBool(aValue != 0); break;
			case PLR_WireKind::CH: myTarget->WriteChar(s8(aValue)); break;
			case PLR_WireKind::UC: myTarget->WriteUChar(u8(aValue)); break;
			case PLR_WireKind::SH: myTarget->WriteShort(s16(aValue)); break;
			case PLR_WireKind::US:
			case PLR_WireKind::HDR: myTarget->WriteUShort(u16(aValue)); break;
			case PLR_WireKind::IN: myTarget->WriteInt(s32(aValue)); break;
			case PLR_WireKind::UI: myTarget->WriteUInt(u32(aValue)); break;
			case PLR_WireKind::I6: myTarget->WriteInt64(aValue); break;
			default: break;
			}
		}

		const PLR_WireMessage& mySource;
		QN_WriteMessage* myTarget;
		bool myTaggedFlag;
		s64 myHeader = 0;
		std::string myLastText;
	};

	class ReadVisitor final : public PLR_FieldVisitor
	{
	public:
		// Keeps references to both arguments, so the message and the vector must outlive the
		// visitor.
		ReadVisitor(QN_ReadMessage& aSource, std::vector<PLR_WireMessage::Value>& aTarget) : mySource(aSource), myTarget(aTarget) {}

		bool Field(PLR_WireKind aKind, s64* aCountOut) override
		{
			if (aKind == PLR_WireKind::ARGS)
			{
				// Copied for the same reason as in WriteVisitor: reading an 's' argument replaces
				// myLastText during the loop.
				std::string kinds = myLastText;
				for (char letter : kinds)
					if (PrivIsArgumentLetter(letter) && !PrivValue(PrivArgumentKind(letter), nullptr))
						return false;
				return true;
			}
			return PrivValue(aKind, aCountOut);
		}
		s64 HeaderCount() const override { return (myHeader >> 9) & 15; }

	private:
		bool PrivValue(PLR_WireKind aKind, s64* aCountOut)
		{
			using VC = PLR_WireMessage::ValueClass;
			// The integer cases below set only myInt and count on a fresh Value being of class
			// INTEGER, as Int() does.
			PLR_WireMessage::Value value;
			bool okFlag = false;
			switch (aKind)
			{
			case PLR_WireKind::BL: { bool v = false; okFlag = mySource.ReadBool(v); value.myInt = v ? 1 : 0; break; }
			case PLR_WireKind::CH: { s8 v = 0; okFlag = mySource.ReadChar(v); value.myInt = v; break; }
			case PLR_WireKind::UC: { u8 v = 0; okFlag = mySource.ReadUChar(v); value.myInt = v; break; }
			case PLR_WireKind::SH: { s16 v = 0; okFlag = mySource.ReadShort(v); value.myInt = v; break; }
			case PLR_WireKind::US:
			case PLR_WireKind::HDR: { u16 v = 0; okFlag = mySource.ReadUShort(v); value.myInt = v; break; }
			case PLR_WireKind::IN: { s32 v = 0; okFlag = mySource.ReadInt(v); value.myInt = v; break; }
			case PLR_WireKind::UI: { u32 v = 0; okFlag = mySource.ReadUInt(v); value.myInt = v; break; }
			case PLR_WireKind::I6: { s64 v = 0; okFlag = mySource.ReadInt64(v); value.myInt = v; break; }
			case PLR_WireKind::FL:
				value.myClass = VC::FLOAT;
				okFlag = mySource.ReadFloat(value.myFloat[0]);
				break;
			case PLR_WireKind::AN:
				value.myClass = VC::FLOAT;
				okFlag = mySource.ReadAngle(value.myFloat[0]);
				break;
			case PLR_WireKind::V2:
			{
				value.myClass = VC::VECTOR;
				QC_Vector2f v;
				okFlag = mySource.ReadVector2(v);
				value.myFloat[0] = v.x;
				value.myFloat[1] = v.y;
				break;
			}
			case PLR_WireKind::V3:
			case PLR_WireKind::P3:
			case PLR_WireKind::POS:
			{
				value.myClass = VC::VECTOR;
				QC_Vector3f v;
				// The same choice as in WriteVisitor; both must test the same header bit, or every
				// field after the position would be read from the wrong offset.
				bool fullFlag = aKind == PLR_WireKind::V3 || (aKind == PLR_WireKind::POS && (myHeader & ourHeaderPositionBit));
				okFlag = fullFlag ? mySource.ReadVector3(v) : mySource.ReadPackedPosition(v);
				value.myFloat[0] = v.x;
				value.myFloat[1] = v.y;
				value.myFloat[2] = v.z;
				break;
			}
			case PLR_WireKind::S:
			{
				value.myClass = VC::TEXT;
				QC_Str<char, 0> text;
				okFlag = mySource.ReadString(text);
				value.myText = text.GetText() ? text.GetText() : "";
				myLastText = value.myText;
				break;
			}
			case PLR_WireKind::W:
			{
				value.myClass = VC::WIDE;
				QC_Str<char16_t, 0> text;
				okFlag = mySource.ReadLocString(text);
				value.myWide = text.GetText() ? text.GetText() : u"";
				break;
			}
			case PLR_WireKind::BV:
			{
				value.myClass = VC::BITS;
				QC_BitVector bits;
				bits.Init(ourBitVectorBits);
				okFlag = mySource.ReadBitVector(bits);
				if (okFlag)
					value.myBytes.assign(bits.GetData(), bits.GetData() + bits.GetByteCount());
				break;
			}
			default:
				return false;
			}
			if (!okFlag)
				return false;
			// Header and count are taken only after a successful read. The value is then appended,
			// so a failed field adds nothing to the list.
			if (aKind == PLR_WireKind::HDR)
				myHeader = value.myInt;
			if (aCountOut)
				*aCountOut = value.myInt;
			myTarget.push_back(std::move(value));
			return true;
		}

		QN_ReadMessage& mySource;
		std::vector<PLR_WireMessage::Value>& myTarget;
		s64 myHeader = 0;
		std::string myLastText;
	};
}

// Compares all members, whatever the class, so the ones a class does not use must keep their
// defaults. Floats are compared bit by bit: 0.0 and -0.0 differ, while a NaN equals one with the
// same bits.
bool PLR_WireMessage::Value::operator==(const Value& anOther) const
{
	return myClass == anOther.myClass && myInt == anOther.myInt && std::memcmp(myFloat, anOther.myFloat, sizeof(myFloat)) == 0
		&& myText == anOther.myText && myWide == anOther.myWide && myBytes == anOther.myBytes;
}

// Start of building a message: values are then appended in the row's field order. For SetAP that
// is Reset(12), then Int(3).Int(50).Float(1.5f).
void PLR_WireMessage::Reset(u16 anId)
{
	myId = anId;
	myValues.clear();
}

// Used for every integer kind, including BL, HDR and the count in front of a list's groups. The
// range is not checked until the message is sized or written.
PLR_WireMessage& PLR_WireMessage::Int(s64 aValue)
{
	Value& value = myValues.emplace_back();
	value.myInt = aValue;
	return *this;
}

PLR_WireMessage& PLR_WireMessage::Float(f32 aValue)
{
	Value& value = myValues.emplace_back();
	value.myClass = ValueClass::FLOAT;
	value.myFloat[0] = aValue;
	return *this;
}

// Fills only the first two slots, with z in the second; the third keeps its default, which
// comparing two such values relies on.
PLR_WireMessage& PLR_WireMessage::Vector2(f32 aX, f32 aZ)
{
	Value& value = myValues.emplace_back();
	value.myClass = ValueClass::VECTOR;
	value.myFloat[0] = aX;
	value.myFloat[1] = aZ;
	return *this;
}

PLR_WireMessage& PLR_WireMessage::Vector3(f32 aX, f32 aY, f32 aZ)
{
	Value& value = myValues.emplace_back();
	value.myClass = ValueClass::VECTOR;
	value.myFloat[0] = aX;
	value.myFloat[1] = aY;
	value.myFloat[2] = aZ;
	return *this;
}

PLR_WireMessage& PLR_WireMessage::Text(const char* aText)
{
	Value& value = myValues.emplace_back();
	value.myClass = ValueClass::TEXT;
	value.myText = aText ? aText : "";
	return *this;
}

PLR_WireMessage& PLR_WireMessage::Wide(const char16_t* aText)
{
	Value& value = myValues.emplace_back();
	value.myClass = ValueClass::WIDE;
	value.myWide = aText ? aText : u"";
	return *this;
}

// Takes bytes, not bits; more than 64 of them are accepted here but refused when the message is
// sized or written.
PLR_WireMessage& PLR_WireMessage::Bits(const u8* someBytes, u32 aByteCount)
{
	Value& value = myValues.emplace_back();
	value.myClass = ValueClass::BITS;
	value.myBytes.assign(someBytes, someBytes + aByteCount);
	return *this;
}

// Fails without logging for an unknown id, a value that does not suit its field, or a wrong number
// of values, and then leaves aSizeOut unchanged. It does not test whether the result fits a
// packet.
bool PLR_WireMessage::GetEncodedSize(bool aTaggedFlag, bool aCommandFlag, u32& aSizeOut) const
{
	const PLR_MessageDesc* row = PrivRow(myId, aCommandFlag);
	if (!row)
		return false;
	WriteVisitor visitor(*this, nullptr, aTaggedFlag);
	if (!PLR_MessageTable::WalkFields(row->myFields, visitor) || visitor.myIndex != myValues.size())
		return false;
	aSizeOut = visitor.mySize + (aTaggedFlag ? 2 : 0);
	return true;
}

bool PLR_WireMessage::Write(QN_WriteMessage& aMessage, bool aCommandFlag) const
{
	const PLR_MessageDesc* row = PrivRow(myId, aCommandFlag);
	if (!row)
	{
		QC_ERROR("PLR_WireMessage::Write(): no message %d", s32(myId));
		return false;
	}
	// Dry run: the null target makes the visitor check and count only, so a failure leaves
	// aMessage untouched.
	WriteVisitor check(*this, nullptr, aMessage.IsTypeChecked());
	bool fitFlag = PLR_MessageTable::WalkFields(row->myFields, check);
	if (fitFlag && check.myIndex != myValues.size())
	{
		fitFlag = false;
		check.myError = "too many values";
	}
	if (!fitFlag)
	{
		// myError is still null when the walk failed without the visitor objecting, which means
		// the row itself did not compile.
		QC_ERROR("PLR_WireMessage::Write(): %s (%d) not written: %s", row->myName, s32(myId), check.myError ? check.myError : "bad row");
		return false;
	}
	u32 size = check.mySize + (aMessage.IsTypeChecked() ? 2 : 0);
	if (size > GetMaxCommandSize(aMessage.GetCapacity()))
	{
		QC_ERROR("PLR_WireMessage::Write(): %s (%d) of %u bytes does not fit a packet", row->myName, s32(myId), size);
		return false;
	}
	aMessage.WriteDelimiter(myId);
	// A new visitor is needed, since the first one has already used up its index and carries the
	// header and text of its own walk.
	WriteVisitor write(*this, &aMessage, aMessage.IsTypeChecked());
	return PLR_MessageTable::WalkFields(row->myFields, write);
}

// The id is passed in and only the fields are read here, so the caller must already have taken the
// delimiter off the stream. On failure myValues keeps the fields read before the bad one; use them
// only when the result is true.
bool PLR_WireMessage::Read(QN_ReadMessage& aMessage, u16 anId, bool aCommandFlag)
{
	myId = anId;
	myValues.clear();
	const PLR_MessageDesc* row = PrivRow(anId, aCommandFlag);
	if (!row)
		return false;
	ReadVisitor visitor(aMessage, myValues);
	return PLR_MessageTable::WalkFields(row->myFields, visitor);
}

std::string PLR_WireMessage::Describe(bool aCommandFlag) const
{
	const PLR_MessageDesc* row = aCommandFlag ? PLR_MessageTable::FindCommand(myId) : PLR_MessageTable::FindHostMessage(myId);
	std::string line = std::to_string(myId) + " " + (row ? row->myName : "?");
	char number[64];
	auto text = [&](auto aBegin, auto anEnd) {
		line += " \"";
		for (auto c = aBegin; c != anEnd; ++c)
		{
			const u32 code = u32(*c) & (sizeof(*c) == 1 ? 0xffu : 0xffffu);
			if (code >= 0x20 && code < 0x7f && code != '"' && code != '\\')
				line += char(code);
			else
			{
				std::snprintf(number, sizeof(number), "\\u%04x", code);
				line += number;
			}
		}
		line += "\"";
	};
	for (const Value& value : myValues)
	{
		switch (value.myClass)
		{
		case ValueClass::INTEGER: line += " " + std::to_string(value.myInt); break;
		case ValueClass::FLOAT:
			std::snprintf(number, sizeof(number), " %.9g", double(value.myFloat[0]));
			line += number;
			break;
		case ValueClass::VECTOR:
			// Prints three numbers for a V2 as well, because a value does not record how many it
			// holds. Nine significant digits are enough to tell any two f32 values apart.
			std::snprintf(number, sizeof(number), " %.9g,%.9g,%.9g", double(value.myFloat[0]), double(value.myFloat[1]), double(value.myFloat[2]));
			line += number;
			break;
		case ValueClass::TEXT: text(value.myText.begin(), value.myText.end()); break;
		case ValueClass::WIDE: text(value.myWide.begin(), value.myWide.end()); break;
		case ValueClass::BITS:
			line += " ";
			for (u8 byte : value.myBytes)
			{
				std::snprintf(number, sizeof(number), "%02x", u32(byte));
				line += number;
			}
			break;
		}
	}
	return line;
}

// Reads three floats from aPosition and applies the same limits to each, height included. Both
// ends are allowed, and the negated test also turns NaN away.
bool PLR_WireMessage::IsInsideMap(const f32* aPosition)
{
	for (u32 i = 0; i < 3; ++i)
		if (!(aPosition[i] >= 0.0f && aPosition[i] <= ourMapSize))
			return false;
	return true;
}
