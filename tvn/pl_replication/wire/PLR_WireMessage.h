// One message of a network match as a list of values, written and read in
// the field order of its row in PLR_MessageTable. The host's player object
// writes every host-to-client message through it and the host's client
// object reads every command through it; the joining client's side uses the
// same rows, so that a field list exists once.
//
// Writing checks the values against the row before a byte is written: the
// number of values, their class (integer, float, vector, text, wide text,
// bits), each integer's range for its field (a UC takes 0 to 255, a UI
// 0 to 2^32 - 1: a -1 for a UI is refused, not wrapped), a list no longer
// than its count field holds, packed positions inside 0 to 1536 m, and that
// the whole message fits one packet of the message writer. A refused message
// is logged and nothing is written.
//
// Reading fails at the first field that is not all there, so a list count
// beyond the bytes left fails the message after at most one packet's worth
// of entries (a count never sizes an allocation). One thread at a time.
#pragma once

#include "PLR_MessageTable.h"
#include "QC_Types.h"

#include <string>
#include <vector>

class QN_ReadMessage;
class QN_WriteMessage;

class PLR_WireMessage
{
public:
	enum class ValueClass : u8
	{
		INTEGER, // BL CH UC SH US IN UI I6 HDR and list counts
		FLOAT,   // FL AN
		VECTOR,  // V2 (x, z in the first two), V3 P3 POS
		TEXT,    // S
		WIDE,    // W
		BITS,    // BV
	};
	struct Value
	{
		ValueClass myClass = ValueClass::INTEGER;
		s64 myInt = 0;
		f32 myFloat[3] = {};
		std::string myText;
		std::u16string myWide;
		std::vector<u8> myBytes;

		bool operator==(const Value& anOther) const;
	};

	PLR_WireMessage() = default;
	explicit PLR_WireMessage(u16 anId) : myId(anId) {}
	void Reset(u16 anId);

	PLR_WireMessage& Int(s64 aValue);
	PLR_WireMessage& Float(f32 aValue);
	PLR_WireMessage& Vector2(f32 aX, f32 aZ);
	PLR_WireMessage& Vector3(f32 aX, f32 aY, f32 aZ);
	// A null text is the empty text.
	PLR_WireMessage& Text(const char* aText);
	PLR_WireMessage& Wide(const char16_t* aText);
	PLR_WireMessage& Bits(const u8* someBytes, u32 aByteCount);

	// The row of myId: a command row when aCommandFlag, else a host-to-client
	// row. Writes the delimiter and every value; false (logged, nothing
	// written) when the values do not fit the row or the packet.
	[[nodiscard]] bool Write(QN_WriteMessage& aMessage, bool aCommandFlag) const;
	// The bytes Write would add (delimiter included); false when the values
	// do not fit the row.
	[[nodiscard]] bool GetEncodedSize(bool aTaggedFlag, bool aCommandFlag, u32& aSizeOut) const;
	// Reads the fields of row anId after its delimiter; the values read so
	// far stay when a field fails. False for an id without a row.
	[[nodiscard]] bool Read(QN_ReadMessage& aMessage, u16 anId, bool aCommandFlag);

	// One line of text: the id, the row's name and every value (integers,
	// floats with 9 digits, vectors as three, texts in quotes with control
	// characters and non-ASCII escaped, bits in hex). The same values give
	// the same line on every machine.
	std::string Describe(bool aCommandFlag) const;

	// The largest command a message writer of aCapacity takes whole.
	static u32 GetMaxCommandSize(u32 aCapacity) { return aCapacity - 4; }

	// Whether a position lies on the map: each of its three coordinates in
	// 0 to the map's size (1536), NaN outside.
	static bool IsInsideMap(const f32* aPosition);

	u16 myId = 0;
	std::vector<Value> myValues;
};
