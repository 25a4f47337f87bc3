// Helpers of the message-table tests: a writer-to-reader pipe in memory and
// a maker of boundary values for any row.
#pragma once

#include "PLR_MessageTable.h"
#include "PLR_WireMessage.h"
#include "QN_Message.h"
#include "QN_ReadMessage.h"
#include "QN_TestSupport.h"
#include "QN_WriteMessage.h"

#include <cfloat>
#include <string>
#include <vector>

namespace PLR_WireTest
{
	// Sets the process-wide type-tag switch for a scope.
	class TypeTags
	{
	public:
		// The old setting is saved in the initialiser, before the body overwrites it. The
		// destructor puts it back even when an ASSERT leaves the test early, and nested scopes
		// unwind in the right order.
		explicit TypeTags(bool anOnFlag) : myOld(QN_Message::GetTypeChecking()) { QN_Message::SetTypeChecking(anOnFlag); }
		~TypeTags() { QN_Message::SetTypeChecking(myOld); }

	private:
		bool myOld;
	};

	// The bytes a message sends (uncompressed).
	inline std::vector<u8> Bytes(QN_WriteMessage& aMessage)
	{
		// The send result is dropped; callers judge the recorded bytes instead.
		QN_Test::RecordingSink sink;
		(void)aMessage.SendMe(sink, true);
		return sink.All();
	}

	// The payload of the first packet (its 2-byte header dropped).
	inline std::vector<u8> Payload(QN_WriteMessage& aMessage)
	{
		std::vector<u8> bytes = Bytes(aMessage);
		// Fewer than two bytes come back unchanged, which keeps begin() + 2 from passing the end.
		return bytes.size() >= 2 ? std::vector<u8>(bytes.begin() + 2, bytes.end()) : bytes;
	}

	inline std::string Hex(const std::vector<u8>& someBytes)
	{
		static const char digits[] = "0123456789abcdef";
		std::string text;
		for (u8 byte : someBytes)
		{
			// High half first, so 0xDE becomes "de".
			text += digits[byte >> 4];
			text += digits[byte & 15];
		}
		return text;
	}

	// Boundary values for a row: ZERO (0, empty texts and lists), HIGH (the
	// largest values, long texts, lists of a few entries, a 15-shooter frame
	// with a full position) and LOW (the most negative where signed, one-entry
	// lists, an 8-shooter frame with a packed position).
	enum class Variant
	{
		ZERO,
		HIGH,
		LOW,
	};

	// WalkFields calls Field in row order and each call appends what that field needs. Later
	// fields depend on earlier ones: POS and HeaderCount use the last header, ARGS the last text.
	class ValueMaker final : public PLR_FieldVisitor
	{
	public:
		ValueMaker(PLR_WireMessage& aMessage, Variant aVariant, u32 aLongText, s64 aListLength)
			: myMessage(aMessage), myVariant(aVariant), myLongText(aLongText), myListLength(aListLength)
		{
		}

		bool Field(PLR_WireKind aKind, s64* aCountOut) override
		{
			// A non-null aCountOut marks a list count. The number goes both into the message and
			// back to the walker, so the entries that follow agree with it.
			if (aCountOut)
			{
				*aCountOut = myVariant == Variant::ZERO ? 0 : myVariant == Variant::HIGH ? myListLength : 1;
				myMessage.Int(*aCountOut);
				return true;
			}
			switch (aKind)
			{
			case PLR_WireKind::BL: myMessage.Int(myVariant == Variant::HIGH ? 1 : 0); break;
			case PLR_WireKind::CH: myMessage.Int(Pick(0, 127, -128)); break;
			// Unsigned kinds have no negative end, so LOW uses 1.
			case PLR_WireKind::UC: myMessage.Int(Pick(0, 255, 1)); break;
			case PLR_WireKind::SH: myMessage.Int(Pick(0, 32767, -32768)); break;
			case PLR_WireKind::US: myMessage.Int(Pick(0, 65535, 1)); break;
			case PLR_WireKind::IN: myMessage.Int(Pick(0, INT32_MAX, INT32_MIN)); break;
			case PLR_WireKind::UI: myMessage.Int(Pick(0, UINT32_MAX, 1)); break;
			case PLR_WireKind::I6: myMessage.Int(Pick(0, INT64_MAX, INT64_MIN)); break;
			case PLR_WireKind::HDR:
				// HIGH gives 16383: count bits 15 and the full-position bit set. LOW gives 4103,
				// and (4103 >> 9) & 15 is 8 with that bit clear.
				myHeader = Pick(0, 511 | (15 << 9) | 0x2000, 7 | (8 << 9));
				myMessage.Int(myHeader);
				break;
			// Pick works on integers, so it chooses the sign and the scaling follows.
			case PLR_WireKind::FL: myMessage.Float(f32(Pick(0, 1, -1)) * ourLargestFloat); break;
			case PLR_WireKind::AN: myMessage.Float(myVariant == Variant::ZERO ? 0.0f : myVariant == Variant::HIGH ? 7.999f : -8.0f); break;
			case PLR_WireKind::V2: myMessage.Vector2(f32(Pick(0, 1, -1)) * ourLargestFloat, 1.5f); break;
			case PLR_WireKind::V3: myMessage.Vector3(f32(Pick(0, 1, -1)) * ourLargestFloat, 2.5f, -3.25f); break;
			case PLR_WireKind::P3: PackedPosition(); break;
			case PLR_WireKind::POS:
				if (myHeader & 0x2000)
					myMessage.Vector3(1600.0f, -12.5f, 2000.0f);
				else
					PackedPosition();
				break;
			case PLR_WireKind::BV:
			{
				std::vector<u8> bytes(myVariant == Variant::ZERO ? 0 : 64, myVariant == Variant::HIGH ? 0xFF : 0x5A);
				myMessage.Bits(bytes.data(), u32(bytes.size()));
				break;
			}
			case PLR_WireKind::S:
				// The text doubles as the type letters of a following ARGS field: "sif" plus a run
				// of n yields three arguments, since n matches no letter there.
				myLastText = myVariant == Variant::ZERO ? "" : myVariant == Variant::HIGH ? "sif" + std::string(myLongText, 'n') : "ifs";
				myMessage.Text(myLastText.c_str());
				break;
			case PLR_WireKind::W:
				// The temporary string lives until the end of this statement, so its c_str() is
				// valid during the call.
				myMessage.Wide(myVariant == Variant::ZERO ? u"" : myVariant == Variant::HIGH ? std::u16string(myLongText, u'\u00c5').c_str() : u"w\u20ac");
				break;
			// One ARGS field may append several values or none, one for each s, i or f in order.
			case PLR_WireKind::ARGS:
				for (char letter : myLastText)
				{
					if (letter == 's')
						myMessage.Text("arg");
					else if (letter == 'i')
						myMessage.Int(Pick(0, INT32_MAX, INT32_MIN));
					else if (letter == 'f')
						myMessage.Float(-0.5f);
				}
				break;
			}
			return true;
		}
		s64 HeaderCount() const override { return (myHeader >> 9) & 15; }

		// 2^127: the largest float magnitude the reader takes.
		static constexpr f32 ourLargestFloat = 1.70141183e38f;

	private:
		s64 Pick(s64 aZero, s64 aHigh, s64 aLow) const { return myVariant == Variant::ZERO ? aZero : myVariant == Variant::HIGH ? aHigh : aLow; }
		void PackedPosition()
		{
			// HIGH sits exactly on the inclusive map edge. LOW stays positive, as packed positions
			// cannot be negative.
			f32 c = myVariant == Variant::ZERO ? 0.0f : myVariant == Variant::HIGH ? 1536.0f : 768.5f;
			myMessage.Vector3(c, c, c);
		}

		PLR_WireMessage& myMessage;
		Variant myVariant;
		u32 myLongText;
		s64 myListLength;
		// Zero until a header is visited, which means a packed position and no shooters.
		s64 myHeader = 0;
		// Each S field overwrites it, so with two texts before ARGS the second supplies the
		// letters.
		std::string myLastText;
	};

	// The default lengths keep HIGH messages within one packet; a test of oversized lists passes
	// its own. The maker holds a reference to the local message, which therefore has to be
	// declared first.
	inline PLR_WireMessage MakeMessage(const PLR_MessageDesc& aRow, Variant aVariant, u32 aLongText = 120, s64 aListLength = 3)
	{
		PLR_WireMessage message(aRow.myId);
		ValueMaker maker(message, aVariant, aLongText, aListLength);
		(void)PLR_MessageTable::WalkFields(aRow.myFields, maker);
		return message;
	}
}
