#include "PLCO_BinTagFile.h"

#include "QC_ByteReader.h"
#include "QC_Compression.h"
#include "QC_Debug.h"
#include "QC_Hash.h"

#include <cstring>

namespace
{
	constexpr u64 STREAM_LIMIT = 0xFFFFFFFFull;
	constexpr u32 SIZE_OFFSET = 4;
	constexpr u32 TYPE_OFFSET = 8;
	constexpr u32 EXTENT_OFFSET = 9;
	constexpr s32 ZLIB_LEVEL = 9;
	constexpr const char* EMPTY_TEXT = "<empty>";

	// Reads exactly aCount bytes when the file has them.
	bool PrivReadExact(QF_File& aFile, void* aBuffer, u32 aCount)
	{
		u32 size = aFile.GetSize();
		u32 position = aFile.GetPosition();
		if (position > size || size - position < aCount)
			return false;
		return aCount == 0 || aFile.Read(aBuffer, aCount);
	}

	u32 PrivBytesLeft(const QF_File& aFile)
	{
		return aFile.GetPosition() < aFile.GetSize() ? aFile.GetSize() - aFile.GetPosition() : 0;
	}
}

// ---------------------------------------------------------------------------
// DataBook

PLCO_BinTagFile::DataBook::DataBook()
{
	myPages.Init(1, 1);
	PrivAddPage();
}

PLCO_BinTagFile::DataBook::~DataBook()
{
	myPages.DeleteAll();
	myPages.Clear();
}

bool PLCO_BinTagFile::DataBook::PrivAddPage()
{
	if (myPages.Count() >= s32(MAX_PAGE_COUNT))
		return false;
	DataPage* page = new DataPage();
	if (myPages.Add(page))
		return true;
	delete page;
	return false;
}

bool PLCO_BinTagFile::DataBook::PrivEnsurePages(u64 anEnd)
{
	if (anEnd > STREAM_LIMIT)
		return false;
	while (anEnd / PAGE_SIZE >= u64(myPages.Count()))
	{
		if (!PrivAddPage())
			return false;
		QC_LOG("numpages: %d  (%d bytes)", myPages.Count(), myPages.Count() * s32(PAGE_SIZE));
	}
	return true;
}

bool PLCO_BinTagFile::DataBook::Write(u64 anOffset, const void* aData, u32 aLength)
{
	if (!PrivEnsurePages(anOffset + aLength))
		return false;
	const u8* source = static_cast<const u8*>(aData);
	while (aLength > 0)
	{
		u32 inPage = u32(anOffset % PAGE_SIZE);
		u32 piece = PAGE_SIZE - inPage < aLength ? PAGE_SIZE - inPage : aLength;
		std::memcpy(myPages[s32(anOffset / PAGE_SIZE)]->myBytes + inPage, source, piece);
		source += piece;
		anOffset += piece;
		aLength -= piece;
	}
	return true;
}

bool PLCO_BinTagFile::DataBook::Read(u64 anOffset, void* aBuffer, u32 aLength) const
{
	u8* target = static_cast<u8*>(aBuffer);
	bool wholeFlag = true;
	while (aLength > 0)
	{
		u32 inPage = u32(anOffset % PAGE_SIZE);
		u32 piece = PAGE_SIZE - inPage < aLength ? PAGE_SIZE - inPage : aLength;
		u64 pageIndex = anOffset / PAGE_SIZE;
		if (pageIndex < u64(myPages.Count()))
			std::memcpy(target, myPages[s32(pageIndex)]->myBytes + inPage, piece);
		else
		{
			std::memset(target, 0, piece);
			wholeFlag = false;
		}
		target += piece;
		anOffset += piece;
		aLength -= piece;
	}
	return wholeFlag;
}

bool PLCO_BinTagFile::DataBook::Copy(const DataBook& aSource, u64 aSourceOffset, u64 aDestinationOffset, u32 aLength)
{
	if (!PrivEnsurePages(aDestinationOffset + aLength))
		return false;
	bool wholeFlag = true;
	while (aLength > 0)
	{
		u32 inPage = u32(aDestinationOffset % PAGE_SIZE);
		u32 piece = PAGE_SIZE - inPage < aLength ? PAGE_SIZE - inPage : aLength;
		u8* target = myPages[s32(aDestinationOffset / PAGE_SIZE)]->myBytes + inPage;
		wholeFlag = aSource.Read(aSourceOffset, target, piece) && wholeFlag;
		aSourceOffset += piece;
		aDestinationOffset += piece;
		aLength -= piece;
	}
	return wholeFlag;
}

u32 PLCO_BinTagFile::DataBook::ReadU32(u64 anOffset) const
{
	u8 bytes[4];
	Read(anOffset, bytes, sizeof(bytes));
	return QC_LoadU32LE(bytes);
}

void PLCO_BinTagFile::DataBook::ResetHeader()
{
	static const u8 ourZeroHeader[HEADER_SIZE] = {};
	Write(0, ourZeroHeader, HEADER_SIZE);
}

PLCO_BinTagFile::DataBook::PackedPages::~PackedPages()
{
	for (s32 i = 0; i < Count(); ++i)
		delete[] (*this)[i].myBytes;
	Clear();
}

bool PLCO_BinTagFile::DataBook::Pack(u32 anEndOfData, PackedPages& aPages) const
{
	aPages.Init(myPages.Count(), 1);
	for (s32 i = 0; i < myPages.Count(); ++i)
	{
		// The last page of the book holds the end of data within a page, also
		// when pages of an earlier, longer content lie behind the data.
		u64 count = i == myPages.Count() - 1 ? anEndOfData % PAGE_SIZE : u64(PAGE_SIZE);
		PackedPage page = {new u8[QC_CompressDestinationSize(u32(count))], 0};
		s32 size = QC_Compress(u32(count), myPages[i]->myBytes, page.myBytes, ZLIB_LEVEL);
		if (size < 0 || !aPages.Add(page))
		{
			QC_ERROR("PLCO_BinTagFile: page %d could not be compressed", i);
			delete[] page.myBytes;
			return false;
		}
		aPages[aPages.Count() - 1].mySize = u32(size);
		QC_LOG("Saving %u bytes to %u zipped bytes", u32(count), u32(size));
	}
	return true;
}

bool PLCO_BinTagFile::DataBook::WritePacked(QF_File& aFile, const PackedPages& aPages)
{
	for (s32 i = 0; i < aPages.Count(); ++i)
	{
		u8 length[4];
		QC_StoreU32LE(length, aPages[i].mySize);
		if (!aFile.Write(length, sizeof(length)) || !aFile.Write(aPages[i].myBytes, aPages[i].mySize))
			return false;
	}
	return true;
}

bool PLCO_BinTagFile::DataBook::Save(QF_File& aFile, u32 anEndOfData) const
{
	PackedPages pages;
	if (!Pack(anEndOfData, pages))
		return false;
	bool writtenFlag = WritePacked(aFile, pages);
	QC_LOG("save book at(%p), num pages(%d)", static_cast<const void*>(this), myPages.Count());
	return writtenFlag;
}

bool PLCO_BinTagFile::DataBook::Load(QF_File& aFile, s64 aLimit)
{
	u8* packed = new u8[MAX_PACKED_PAGE_SIZE];
	const char* damage = nullptr;
	s64 consumed = 0;
	u64 loadedLength = 0;
	s32 pageIndex = 0;
	bool shortPageFlag = false;
	bool reachedEndFlag = false;
	while (!damage && (aLimit < 0 || consumed < aLimit))
	{
		u32 left = PrivBytesLeft(aFile);
		if (left == 0)
		{
			QC_LOG("eof (1)");
			reachedEndFlag = true;
			break;
		}
		u8 lengthBytes[4];
		if (left < 4 || !PrivReadExact(aFile, lengthBytes, sizeof(lengthBytes)))
		{
			QC_LOG("eof (1)");
			damage = "a page length is cut short";
			break;
		}
		u32 packedSize = QC_LoadU32LE(lengthBytes);
		if (packedSize > MAX_PACKED_PAGE_SIZE)
		{
			damage = "a page length above 18432 bytes";
			break;
		}
		if (!PrivReadExact(aFile, packed, packedSize))
		{
			QC_LOG("eof (2)");
			damage = "a page is cut short";
			break;
		}
		if (pageIndex >= myPages.Count() && !PrivAddPage())
		{
			damage = "more pages than a 32-bit stream holds";
			break;
		}
		// A page's zlib stream may be followed by padding up to its length. An
		// empty stream or an empty record ends the pages, as the end of the
		// file does.
		u32 produced = 0;
		bool inflatedFlag = packedSize > 0 && QC_UncompressLeading(packed, packedSize, myPages[pageIndex]->myBytes, PAGE_SIZE, &produced);
		if (!inflatedFlag || produced == 0)
		{
			QC_LOG("eof (3)");
			if (packedSize > 0 && !inflatedFlag)
			{
				damage = "a page does not inflate";
				break;
			}
			reachedEndFlag = true;
			++pageIndex;
			break;
		}
		if (shortPageFlag)
		{
			damage = "a page follows a page that is not whole";
			break;
		}
		consumed += 4 + s64(packedSize);
		loadedLength = u64(pageIndex) * PAGE_SIZE + produced;
		shortPageFlag = produced < PAGE_SIZE;
		++pageIndex;
	}
	delete[] packed;

	if (!damage && pageIndex > 0 && loadedLength == 0)
		ResetHeader();
	if (!damage && loadedLength >= HEADER_SIZE)
	{
		u32 size = ReadU32(SIZE_OFFSET);
		u32 end = ReadU32(EXTENT_OFFSET);
		if (end == 0 ? size != 0 : (size < HEADER_SIZE || size > end))
			damage = "the root chunk's size and extent disagree";
		else if (reachedEndFlag && end > loadedLength)
			damage = "the data ends beyond the pages";
	}
	else if (!damage && reachedEndFlag && loadedLength > 0)
		damage = "the first page is shorter than a chunk header";
	else if (!damage && reachedEndFlag && pageIndex == 0)
		damage = "there are no pages";
	if (damage)
	{
		QC_ERROR("PLCO_BinTagFile: '%s' is damaged: %s (page %d)", aFile.GetName(), damage, pageIndex);
		return false;
	}
	return true;
}

// ---------------------------------------------------------------------------
// The object

PLCO_BinTagFile* PLCO_BinTagFile::Create(const char* aFileName)
{
	return new PLCO_BinTagFile(aFileName);
}

PLCO_BinTagFile::PLCO_BinTagFile(const char* aFileName)
	: myFileName(aFileName)
	, myCursor(0)
{
}

PLCO_BinTagFile::~PLCO_BinTagFile() = default;

void PLCO_BinTagFile::Clear()
{
	myBook.ResetHeader();
	myCursor = 0;
}

bool PLCO_BinTagFile::Load(s32 aStartOffset, s32 aByteLimit)
{
	if (myFileName.IsEmpty() || !QF_File::GetFileInfo(myFileName))
		return false;
	if (myFile.IsOpen())
		myFile.Close();
	if (!myFile.Open(myFileName, QF_File::MODE_READ | QF_File::MODE_STREAM))
		return false;
	bool loadedFlag = myFile.GetSize() >= MIN_FILE_SIZE && PrivLoad(aStartOffset, aByteLimit);
	myFile.Close();
	myCursor = 0;
	return loadedFlag;
}

bool PLCO_BinTagFile::PrivLoad(s32 aStartOffset, s32 aByteLimit)
{
	if (aStartOffset > 0 && !myFile.Seek(aStartOffset, 0))
		return false;
	u8 lengthBytes[2];
	if (!PrivReadExact(myFile, lengthBytes, sizeof(lengthBytes)))
		return false;
	u32 length = QC_LoadU16LE(lengthBytes);
	if (length >= VERSION_CAPACITY)
	{
		QC_LOG("Incompatible bintag version! (got a version text of %u bytes expected %s)", length, ourVersionText);
		return false;
	}
	char version[VERSION_CAPACITY];
	if (!PrivReadExact(myFile, version, length))
		return false;
	version[length] = 0;
	if (std::strcmp(version, ourVersionText) != 0 || length != std::strlen(ourVersionText))
	{
		QC_LOG("Incompatible bintag version! (got %s expected %s)", version, ourVersionText);
		return false;
	}
	s64 limit = aByteLimit;
	if (limit > 0)
	{
		limit -= s64(sizeof(lengthBytes) + length);
		limit = limit > 0 ? limit : 0;
	}
	return myBook.Load(myFile, limit);
}

bool PLCO_BinTagFile::Save()
{
	if (myFileName.IsEmpty())
	{
		QC_LOG("Error! No File associated with chunk");
		return false;
	}
	if (myFile.IsOpen() && !myFile.Close())
		return false;
	u32 end = GetEndOffset();
	if (u64(end) > u64(myBook.GetPageCount()) * PAGE_SIZE)
	{
		QC_LOG("Error! The data of %s ends beyond its pages", myFileName.GetText());
		return false;
	}
	// Every page is packed before the file is opened: a page that fails to
	// compress leaves the old file as it was.
	DataBook::PackedPages pages;
	if (!myBook.Pack(end, pages))
		return false;
	if (!myFile.Open(myFileName, QF_File::MODE_WRITE | QF_File::MODE_REPLACE))
		return false;
	u8 lengthBytes[2];
	QC_StoreU16LE(lengthBytes, u32(std::strlen(ourVersionText)));
	bool writtenFlag = myFile.Write(lengthBytes, sizeof(lengthBytes)) && myFile.Write(ourVersionText, u32(std::strlen(ourVersionText)))
		&& DataBook::WritePacked(myFile, pages);
	QC_LOG("save book at(%p), num pages(%d)", static_cast<const void*>(&myBook), myBook.GetPageCount());
	myCursor = 0;
	if (!writtenFlag)
		myFile.Discard();
	if (!writtenFlag || !myFile.Close())
	{
		QC_ERROR("PLCO_BinTagFile::Save(): '%s' could not be written", myFileName.GetText());
		return false;
	}
	return true;
}

// ---------------------------------------------------------------------------
// Writing

bool PLCO_BinTagFile::WriteChunk(const char* aTag, s8 aType, const void* aData, u32 aLength)
{
	if (aLength > 0 && !aData)
		return false;
	u32 end = GetEndOffset();
	u64 newEnd = u64(end) + HEADER_SIZE + aLength;
	if (newEnd > STREAM_LIMIT)
	{
		QC_LOG("Error! A chunk of %u bytes does not fit behind %u bytes of data", aLength, end);
		return false;
	}
	u8 header[HEADER_SIZE];
	QC_StoreU32LE(header, QC_HashString(aTag ? aTag : ""));
	QC_StoreU32LE(header + SIZE_OFFSET, HEADER_SIZE + aLength);
	header[TYPE_OFFSET] = u8(aType);
	QC_StoreU32LE(header + EXTENT_OFFSET, HEADER_SIZE + aLength);
	u8 newEndBytes[4];
	QC_StoreU32LE(newEndBytes, u32(newEnd));
	return myBook.Write(end, header, HEADER_SIZE) && myBook.Write(u64(end) + HEADER_SIZE, aData, aLength)
		&& myBook.Write(EXTENT_OFFSET, newEndBytes, sizeof(newEndBytes));
}

bool PLCO_BinTagFile::WriteInt(const char* aTag, s32 aValue)
{
	return WriteChunk(aTag, TYPE_INT, &aValue, sizeof(aValue));
}

bool PLCO_BinTagFile::WriteUInt(const char* aTag, u32 aValue)
{
	return WriteChunk(aTag, TYPE_UINT, &aValue, sizeof(aValue));
}

bool PLCO_BinTagFile::WriteFloat(const char* aTag, f32 aValue)
{
	return WriteChunk(aTag, TYPE_FLOAT, &aValue, sizeof(aValue));
}

bool PLCO_BinTagFile::WriteBool(const char* aTag, bool aValue)
{
	u8 value = aValue ? 1 : 0;
	return WriteChunk(aTag, TYPE_BOOL, &value, sizeof(value));
}

bool PLCO_BinTagFile::WriteString(const char* aTag, const char* aText)
{
	const char* text = aText ? aText : "";
	return WriteChunk(aTag, TYPE_STRING, text, u32(std::strlen(text)) + 1);
}

bool PLCO_BinTagFile::WriteWideString(const char* aTag, const char16_t* aText)
{
	if (!aText || !aText[0])
		return true;
	u32 length = 0;
	while (aText[length])
		++length;
	return WriteChunk(aTag, TYPE_WIDE_STRING, aText, (length + 1) * u32(sizeof(char16_t)));
}

bool PLCO_BinTagFile::WriteData(const char* aTag, const void* aData, u32 aLength)
{
	return WriteChunk(aTag, TYPE_DATA, aData, aLength);
}

bool PLCO_BinTagFile::CopyChunkTo(const PLCO_BinTagFile& aSource, PLCO_BinTagFile& aDestination)
{
	u32 sourceEnd = aSource.GetEndOffset();
	if (sourceEnd > aSource.PrivDataLimit())
	{
		QC_LOG("Error! The source's data ends at %u, beyond its pages", sourceEnd);
		return false;
	}
	if (aDestination.PrivIsEmpty())
		return aDestination.myBook.Copy(aSource.myBook, 0, 0, sourceEnd);
	u32 destinationEnd = aDestination.GetEndOffset();
	u64 newEnd = u64(destinationEnd) + sourceEnd;
	if (newEnd > STREAM_LIMIT)
	{
		QC_LOG("Error! %u bytes do not fit behind %u bytes of data", sourceEnd, destinationEnd);
		return false;
	}
	u8 newEndBytes[4];
	QC_StoreU32LE(newEndBytes, u32(newEnd));
	return aDestination.myBook.Copy(aSource.myBook, 0, destinationEnd, sourceEnd)
		&& aDestination.myBook.Write(EXTENT_OFFSET, newEndBytes, sizeof(newEndBytes));
}

// ---------------------------------------------------------------------------
// Walking and reading

u32 PLCO_BinTagFile::GetEndOffset() const
{
	return myBook.ReadU32(EXTENT_OFFSET);
}

u64 PLCO_BinTagFile::PrivDataLimit() const
{
	u64 pages = u64(myBook.GetPageCount()) * PAGE_SIZE;
	u64 end = GetEndOffset();
	return end < pages ? end : pages;
}

bool PLCO_BinTagFile::PrivRootHasData() const
{
	return myBook.ReadU32(SIZE_OFFSET) > HEADER_SIZE;
}

bool PLCO_BinTagFile::PrivIsEmpty() const
{
	return !PrivRootHasData() && GetEndOffset() <= HEADER_SIZE;
}

u32 PLCO_BinTagFile::PrivPayloadLength(u64 anOffset) const
{
	u32 size = myBook.ReadU32(anOffset + SIZE_OFFSET);
	u64 limit = PrivDataLimit();
	u64 start = anOffset + HEADER_SIZE;
	if (size <= HEADER_SIZE || start >= limit)
		return 0;
	u64 length = size - HEADER_SIZE;
	return u32(length < limit - start ? length : limit - start);
}

u32 PLCO_BinTagFile::PrivReadPayload(u64 anOffset, void* aBuffer, u32 aCapacity) const
{
	u32 length = PrivPayloadLength(anOffset);
	u32 count = aCapacity < length ? aCapacity : length;
	myBook.Read(anOffset + HEADER_SIZE, aBuffer, count);
	return count;
}

bool PLCO_BinTagFile::NextChunk()
{
	u32 end = GetEndOffset();
	if (myCursor >= end)
		return false;
	u32 size = myBook.ReadU32(u64(myCursor) + SIZE_OFFSET);
	if (size < HEADER_SIZE)
	{
		QC_LOG("Error - Damaged chunk at %u: size %u", myCursor, size);
		return false;
	}
	u64 next = u64(myCursor) + size;
	myCursor = next < end ? u32(next) : end;
	return myCursor < end;
}

bool PLCO_BinTagFile::SeekTag(const char* aTag)
{
	u32 hash = QC_HashString(aTag ? aTag : "");
	u64 pages = u64(myBook.GetPageCount());
	while (u64(myCursor) + HEADER_SIZE < GetEndOffset() && (u64(myCursor) + HEADER_SIZE) / PAGE_SIZE < pages)
	{
		if (myBook.ReadU32(myCursor) == hash)
			return true;
		if (!NextChunk())
			break;
	}
	return false;
}

bool PLCO_BinTagFile::FindTagTyped(const char* aTag, s8 aType)
{
	const char* tag = aTag ? aTag : "";
	if (!SeekTag(tag))
	{
		QC_LOG("Error - Failed to find CHUNK - %s", tag);
		return false;
	}
	u8 type = 0;
	myBook.Read(u64(myCursor) + TYPE_OFFSET, &type, 1);
	if (s8(type) != aType)
	{
		QC_LOG("Error - Wrong Type - Wanted %d for tag %s", s32(aType), tag);
		return false;
	}
	if (myBook.ReadU32(u64(myCursor) + SIZE_OFFSET) <= HEADER_SIZE)
	{
		QC_LOG("Error - Zero size for tag %s with type %d", tag, s32(aType));
		return false;
	}
	return true;
}

s32 PLCO_BinTagFile::ReadInt(const char* aTag)
{
	s32 value = 0;
	if (FindTagTyped(aTag, TYPE_INT))
		PrivReadPayload(myCursor, &value, sizeof(value));
	return value;
}

u32 PLCO_BinTagFile::ReadUInt(const char* aTag)
{
	u32 value = 0;
	if (FindTagTyped(aTag, TYPE_UINT))
		PrivReadPayload(myCursor, &value, sizeof(value));
	return value;
}

f32 PLCO_BinTagFile::ReadFloat(const char* aTag)
{
	f32 value = 0.0f;
	if (FindTagTyped(aTag, TYPE_FLOAT))
		PrivReadPayload(myCursor, &value, sizeof(value));
	return value;
}

bool PLCO_BinTagFile::ReadBool(const char* aTag)
{
	u8 value = 0;
	if (FindTagTyped(aTag, TYPE_BOOL))
		PrivReadPayload(myCursor, &value, sizeof(value));
	return value != 0;
}

QC_Str<char> PLCO_BinTagFile::ReadString(const char* aTag)
{
	QC_Str<char> text;
	if (!FindTagTyped(aTag, TYPE_STRING))
	{
		text = EMPTY_TEXT;
		return text;
	}
	u32 length = PrivPayloadLength(myCursor);
	text.SetLength(length);
	PrivReadPayload(myCursor, text.GetBuffer(), length);
	return text;
}

QC_Str<char16_t> PLCO_BinTagFile::ReadWideString(const char* aTag, const char16_t* aDefault)
{
	QC_Str<char16_t> text;
	if (!FindTagTyped(aTag, TYPE_WIDE_STRING))
	{
		text = aDefault;
		return text;
	}
	u32 units = PrivPayloadLength(myCursor) / u32(sizeof(char16_t));
	text.SetLength(units);
	PrivReadPayload(myCursor, text.GetBuffer(), units * u32(sizeof(char16_t)));
	return text;
}

u32 PLCO_BinTagFile::ReadData(const char* aTag, void* aBuffer, u32 aCapacity)
{
	if (!FindTagTyped(aTag, TYPE_DATA))
		return 0;
	u32 count = PrivReadPayload(myCursor, aBuffer, aCapacity);
	NextChunk();
	return count;
}

s32 PLCO_BinTagFile::ReadIntFromStart(const char* aTag)
{
	myCursor = 0;
	return ReadInt(aTag);
}

QC_Str<char16_t> PLCO_BinTagFile::ReadWideStringFromStart(const char* aTag, const char16_t* aDefault)
{
	myCursor = 0;
	return ReadWideString(aTag, aDefault);
}

f32 PLCO_BinTagFile::GetTotalTime()
{
	myCursor = 0;
	return ReadFloat("TotalTime");
}

u32 PLCO_BinTagFile::GetVersion()
{
	myCursor = 0;
	return ReadUInt("myVersion");
}

QC_Str<char> PLCO_BinTagFile::GetMapFile()
{
	myCursor = 0;
	return ReadString("MapFile");
}

s8 PLCO_BinTagFile::GetRootType() const
{
	if (!PrivRootHasData())
		return 0;
	u8 type = 0;
	myBook.Read(TYPE_OFFSET, &type, 1);
	return s8(type);
}

bool PLCO_BinTagFile::PrivValidate(s8 aType) const
{
	if (!PrivRootHasData())
	{
		QC_LOG("Error - NULL DATA - Wanted type %d", s32(aType));
		return false;
	}
	s8 found = GetRootType();
	if (found != aType)
	{
		QC_LOG("Error - Wrong Type - Wanted type %d but found %d", s32(aType), s32(found));
		return false;
	}
	return true;
}

s32 PLCO_BinTagFile::GetRootInt() const
{
	s32 value = 0;
	if (PrivValidate(TYPE_INT))
		PrivReadPayload(myCursor, &value, sizeof(value));
	return value;
}

f32 PLCO_BinTagFile::GetRootFloat() const
{
	f32 value = 0.0f;
	if (PrivValidate(TYPE_FLOAT))
		PrivReadPayload(myCursor, &value, sizeof(value));
	return value;
}

u32 PLCO_BinTagFile::ReadRootData(void* aBuffer8) const
{
	if (!PrivRootHasData())
		return 0;
	return PrivReadPayload(myCursor, aBuffer8, 8);
}

u32 PLCO_BinTagFile::GetRootDataSize() const
{
	u32 size = myBook.ReadU32(SIZE_OFFSET);
	return size > HEADER_SIZE ? size - HEADER_SIZE : 0;
}

bool PLCO_BinTagFile::GetChunkForTag(const char* aTag, PLCO_BinTagFile& aTarget)
{
	if (&aTarget == this)
		return false;
	aTarget.Clear();
	if (PrivIsEmpty())
	{
		if (!myFile.IsOpen())
			QC_LOG("Error! No file open and zero data in chunk");
		else
			QC_LOG("Error! No Data!");
		return false;
	}
	if (!SeekTag(aTag))
		return false;
	u32 size = myBook.ReadU32(u64(myCursor) + SIZE_OFFSET);
	u32 extent = myBook.ReadU32(u64(myCursor) + EXTENT_OFFSET);
	if (size < HEADER_SIZE || extent < size || u64(myCursor) + extent > PrivDataLimit())
	{
		QC_LOG("Error - Damaged chunk at %u: extent %u", myCursor, extent);
		return false;
	}
	if (!aTarget.myBook.Copy(myBook, myCursor, 0, extent))
		return false;
	myCursor += extent;
	return true;
}
