// The QMBF form of a movie and its background key loader.
//
// QMBF file. "swapped" values go through the file's 32-bit (or 16-bit)
// reader, which reverses their bytes in a byte-swapped file; bytes, "stored"
// values and float arrays are taken as they lie.
//
//   field             | type                 | meaning
//   ------------------|----------------------|------------------------------
//   magic             | 4 bytes              | "QMBF"
//   version           | u32 swapped          | 4, 5 or 6
//   background colour | 3 x u32 swapped      | myClearColor
//   length            | f32 swapped          | myLength, seconds
//   ambient colour    | u32 swapped          | version 5 on: 0x00RRGGBB
//   time offset       | f32 swapped          | version 6: myTimeOffset
//   streamed          | u8                   | 1: batches of key chunks
//                     |                      | follow the items
//   item count        | u32 swapped          |
//   items             | item blocks          |
//   batches           | chunks               | streamed: one chunk per
//                     |                      | streamed path, in file order
//
// Item block: type (u32 stored, 0 model, 1 light, 2 camera, 3 bone), parent
// (i32 swapped, an earlier item or -1), zoom (f32 swapped), matrix (16 f32
// swapped), name length (u16 swapped, at most 255), name bytes, bone index
// (i32 swapped), flag (u8), light mask (u32 swapped, version 6), motion (path
// block), then by type: light: colour (3 f32 swapped), over-bright (f32
// swapped), light type (u32 stored); version 5 on: range, two cone values
// (f32 swapped), flag word (u32 swapped, bit 0 casts shadows); version 6: u8
// and, when 1, a path block of the colour path. Camera: u8 and, when 1, a
// path block of the zoom path.
//
// Path block: time scale (f32 swapped), key stride, channel count, animated
// mask, parameter count, key count (u32 swapped), loop (u8), start time (f32
// swapped), streamed (u8), has constants (u8), constants ((channels -
// animated) f32 stored), has keys (u8), then the keys (key count x stride f32
// stored) or, when streamed, the first chunk (QM_MovieLoader::ReadChunk).
#include "QM_Movie.h"

#include "QC_Debug.h"
#include "QC_Math.h"
#include "QF_File.h"
#include "QM_MovieLoader.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"
#include "QC_Ascii.h"
#include "QT_PooledThread.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
	constexpr u32 MAX_NAME = 255;

	struct QM_BinaryReader
	{
		QF_File& myFile;
		u32 myVersion = 0;
		bool myFailedFlag = false;
		std::vector<QR_SplinePath*> myStreamed{};
		std::vector<u32> myFirstLoaded{}; // keys of each streamed path's first chunk

		u32 BytesLeft() const { return myFile.GetSize() - myFile.GetPosition(); }
		u32 U32()
		{
			u32 value = 0;
			if (!myFailedFlag && !QC_FileReadU32(myFile, &value))
				myFailedFlag = true;
			return myFailedFlag ? 0 : value;
		}
		f32 F32()
		{
			const u32 bits = U32();
			f32 value;
			std::memcpy(&value, &bits, 4);
			return value;
		}
		u32 Stored32()
		{
			u32 value = 0;
			Bytes(&value, 4);
			return value;
		}
		u16 U16()
		{
			u8 bytes[2] = {0, 0};
			Bytes(bytes, 2);
			return (myFile.GetMode() & QF_File::MODE_SWAPPED) ? u16((bytes[0] << 8) | bytes[1]) : u16(bytes[0] | (bytes[1] << 8));
		}
		u8 U8()
		{
			u8 value = 0;
			Bytes(&value, 1);
			return value;
		}
		void Bytes(void* aOut, u32 aCount)
		{
			if (!myFailedFlag && !myFile.Read(aOut, aCount))
				myFailedFlag = true;
		}
		bool Fail(const char* aWhat)
		{
			if (!myFailedFlag)
				QC_ERROR("Movie %s refused: %s", myFile.GetName(), aWhat);
			myFailedFlag = true;
			return false;
		}

		bool Path(QR_SplinePath& aPath);
		bool Light(QM_MovieItem& anItem);
		bool Item(QM_Movie& aMovie, QM_MovieItem& anItem, u32 anIndex);
	};

	bool QM_BinaryReader::Path(QR_SplinePath& aPath)
	{
		aPath.myTimeScale = F32();
		const u32 stride = U32();
		const u32 channels = U32();
		const u16 mask = u16(U32());
		const u16 params = u16(U32());
		const u32 keys = U32();
		aPath.myLoop = U8() ? 1 : 0;
		aPath.myStartTime = F32();
		const bool streamedFlag = U8() != 0;
		const bool constantsFlag = U8() != 0;
		if (myFailedFlag)
			return Fail("the file ends inside a motion");
		const u32 animated = QC_PopCount(mask);
		if (channels == 0 || channels > QR_SplinePath::MAX_CHANNELS || (mask >> channels) != 0 ||
			params > QR_SplinePath::MAX_PARAMS || constantsFlag != (animated < channels))
			return Fail("a motion's channels do not add up");
		aPath.myNumChannels = channels;
		aPath.myAnimatedMask = mask;
		aPath.myNumParams = params;
		if (constantsFlag)
		{
			const u32 count = channels - animated;
			if (u64(count) * 4 > BytesLeft())
				return Fail("the file ends inside a motion");
			aPath.myConstants = new float[count];
			Bytes(aPath.myConstants, count * 4);
		}
		const bool keysFlag = U8() != 0;
		if (myFailedFlag)
			return Fail("the file ends inside a motion");
		if (keysFlag != (animated > 0))
			return Fail("a motion has keys without animated channels or none with them");
		if (!keysFlag)
		{
			aPath.myNumKeys = 1;
			aPath.myKeyStride = 0;
			return true;
		}
		// Every key arrives from this file, streamed or not.
		if (stride != animated * (params + 1u) + 2u || keys < 2 || u64(keys) * stride * 4 > BytesLeft())
			return Fail("a motion's keys do not fit its stride or the file");
		aPath.myKeyStride = stride;
		aPath.myNumKeys = keys;
		aPath.myKeys = new float[std::size_t(keys) * stride]();
		if (!streamedFlag)
		{
			Bytes(aPath.myKeys, keys * stride * 4);
			for (u32 k = 0; k < keys && !myFailedFlag; ++k)
			{
				const float time = aPath.myKeys[k * stride];
				if (!std::isfinite(time) || (k > 0 && time < aPath.myKeys[(k - 1) * stride]))
					return Fail("a motion's key times are out of order");
			}
			return !myFailedFlag || Fail("the file ends inside a motion");
		}
		// Keys that have not arrived lie far past the end of the motion.
		for (u32 k = 0; k < keys; ++k)
			aPath.myKeys[k * stride] = f32(k) + 9999.0f;
		QM_MovieStream first;
		first.myKeys = aPath.myKeys;
		first.myStride = stride;
		first.myKeyCount = keys;
		if (!QM_MovieLoader::ReadChunk(myFile, first))
			return Fail("a motion's first key chunk is damaged");
		myStreamed.push_back(&aPath);
		myFirstLoaded.push_back(first.myLoaded.load());
		return true;
	}

	bool QM_BinaryReader::Light(QM_MovieItem& anItem)
	{
		QR_Light* light = new QR_Light();
		anItem.myObject = light;
		for (float& colour : light->myColor)
			colour = F32();
		anItem.myOverBright = F32();
		light->myType = s32(Stored32());
		if (myVersion >= 5)
		{
			light->myRange = F32();
			anItem.myCone[0] = F32();
			anItem.myCone[1] = F32();
			if (U32() & 1)
				light->myFlags |= QM_Movie::LIGHT_CASTS_SHADOWS;
		}
		if (myVersion >= 6 && U8() == 1)
		{
			light->myColorPath = new QR_SplinePath();
			if (!Path(*light->myColorPath))
				return false;
			if (light->myColorPath->myNumChannels != 3)
				return Fail("a light's colour motion has not three channels");
		}
		return !myFailedFlag || Fail("the file ends inside a light");
	}

	bool QM_BinaryReader::Item(QM_Movie& aMovie, QM_MovieItem& anItem, u32 anIndex)
	{
		anItem.myType = s32(Stored32());
		anItem.myParent = s32(U32());
		anItem.myZoom = F32();
		for (u32 i = 0; i < 16; ++i)
			anItem.myMatrix.m[i / 4][i % 4] = F32();
		const u32 nameLength = U16();
		if (myFailedFlag)
			return Fail("the file ends inside an item");
		if (anItem.myType < QM_ITEM_MODEL || anItem.myType > QM_ITEM_BONE)
			return Fail("an item of an unknown type");
		if (anItem.myParent < -1 || anItem.myParent >= s32(anIndex))
			return Fail("an item's parent is not an earlier item");
		if (nameLength > MAX_NAME)
			return Fail("an item name longer than 255 characters");
		Bytes(anItem.myName, nameLength);
		anItem.myName[nameLength] = 0;
		anItem.myBoneIndex = s32(U32());
		anItem.myFileFlag = U8();
		if (myVersion >= 6)
			anItem.myLightMask = U32();
		if (myFailedFlag)
			return Fail("the file ends inside an item");
		if (!Path(anItem.myMotion))
			return false;
		switch (anItem.myType)
		{
		case QM_ITEM_MODEL:
		{
			QR_TemplateObject* found = QR_TemplateObject::GetTemplate(anItem.myName, QR_LOADFLAG_ALL);
			if (found)
			{
				QR_MainObject* object = new QR_MainObject();
				if (object->SetTemplate(found))
				{
					object->myColor = 0xff5a5a5a;
					anItem.myObject = object;
				}
				else
					delete object;
				QR_TemplateObject::Release(found);
			}
			return true;
		}
		case QM_ITEM_LIGHT:
			return Light(anItem);
		case QM_ITEM_CAMERA:
			if (U8() == 1)
			{
				QR_SplinePath* zoom = new QR_SplinePath();
				anItem.myObject = zoom;
				if (!Path(*zoom))
					return false;
			}
			return !myFailedFlag || Fail("the file ends inside a camera");
		default:
		{
			anItem.myBoneIndex = -1;
			QR_MainObject* object =
				anItem.myParent >= 0 ? aMovie.myItems[std::size_t(anItem.myParent)]->GetMainObject() : nullptr;
			anItem.myObject = object;
			const QR_TemplateObject* owner = object ? object->myTemplate : nullptr;
			for (u32 b = 0; owner && b < owner->myBoneCount; ++b)
			{
				if (owner->myBones[b].myName && QC_EqualsNoCase(owner->myBones[b].myName, anItem.myName))
				{
					anItem.myBoneIndex = s32(b);
					break;
				}
			}
			return true;
		}
		}
	}
}

QM_MovieLoader::~QM_MovieLoader()
{
	delete myFile;
	if (!myOwnsKeysFlag.load())
		return;
	for (u32 i = 0; i < myStreamCount; ++i)
		delete[] myStreams[i].myKeys;
}

void QM_MovieLoader::Release(QM_MovieLoader* aLoader)
{
	if (aLoader && aLoader->myShares.fetch_sub(1) == 1)
		delete aLoader;
}

bool QM_MovieLoader::ReadChunk(QF_File& aFile, QM_MovieStream& aStream)
{
	u32 count = 0;
	if (!QC_FileReadU32(aFile, &count))
		return false;
	if (count == 0)
		return true;
	u32 first = 0;
	const u32 loaded = aStream.myLoaded.load(std::memory_order_relaxed);
	if (!QC_FileReadU32(aFile, &first) || first != loaded || count > aStream.myKeyCount - first)
		return false;
	const u64 bytes = u64(count) * aStream.myStride * 4;
	if (bytes > u64(aFile.GetSize() - aFile.GetPosition()) ||
		!aFile.Read(aStream.myKeys + std::size_t(first) * aStream.myStride, u32(bytes)))
		return false;
	aStream.myLoaded.store(first + count, std::memory_order_release);
	return true;
}

void QM_MovieLoader::Run(void* aLoader)
{
	QM_MovieLoader& loader = *static_cast<QM_MovieLoader*>(aLoader);
	while (!loader.myStopFlag.load())
	{
		const f32 loaded = loader.myLoadedTime.load();
		if (loaded >= loader.myLength)
			break;
		if (loader.myRequestedTime.load() > loaded)
		{
			bool readFlag = true;
			for (u32 i = 0; i < loader.myStreamCount && readFlag && !loader.myStopFlag.load(); ++i)
				readFlag = ReadChunk(*loader.myFile, loader.myStreams[i]);
			if (!readFlag)
			{
				QC_ERROR("Movie %s: a streamed key chunk is damaged; streaming stops", loader.myFile->GetName());
				break;
			}
			std::lock_guard<std::mutex> lock(loader.myMutex);
			loader.myLoadedTime.store(loaded + 1.0f);
			loader.myWake.notify_all();
			continue;
		}
		std::unique_lock<std::mutex> lock(loader.myMutex);
		loader.myWake.wait_for(lock, std::chrono::milliseconds(10));
	}
	{
		std::lock_guard<std::mutex> lock(loader.myMutex);
		loader.myDoneFlag.store(true);
		loader.myWake.notify_all();
	}
	Release(&loader);
}

bool QM_Movie::LoadBinary(const char* aPath)
{
	std::unique_ptr<QF_File> file(new QF_File());
	if (!aPath || !file->Open(aPath, QF_File::MODE_READ))
		return false;
	char magic[4] = {};
	if (!file->Read(magic, 4) || std::memcmp(magic, "QMBF", 4) != 0)
		return false;
	QM_BinaryReader reader{*file};
	reader.myVersion = reader.U32();
	if (reader.myFailedFlag || reader.myVersion < 4 || reader.myVersion > 6)
		return false;
	for (u32& colour : myClearColor)
		colour = reader.U32() & 0xFF;
	const f32 length = reader.F32();
	const u32 ambient = reader.myVersion >= 5 ? reader.U32() : 0u;
	const f32 offset = reader.myVersion >= 6 ? reader.F32() : 0.0f;
	const bool streamedFlag = reader.U8() != 0;
	const u32 count = reader.U32();
	bool readFlag = !reader.myFailedFlag || reader.Fail("the header is cut short");
	if (readFlag && !(std::isfinite(length) && length >= 0.0f && std::isfinite(offset)))
		readFlag = reader.Fail("the length or time offset is not a time");
	// An item takes at least 118 bytes (a path block of no keys among them).
	if (readFlag && u64(count) * 118 > reader.BytesLeft())
		readFlag = reader.Fail("more items than the file holds");

	for (u32 i = 0; readFlag && i < count; ++i)
	{
		QM_MovieItem* item = new QM_MovieItem();
		myItems.push_back(item);
		readFlag = reader.Item(*this, *item, i);
	}
	if (!readFlag)
	{
		// Nothing is added: the items read so far go with what they own.
		Unload();
		return false;
	}
	myLength = length;
	myTimeOffset = offset;
	myView->myAmbientColor = ambient & 0xFFFFFF;

	if (streamedFlag && !reader.myStreamed.empty())
	{
		QM_MovieLoader* loader = new QM_MovieLoader();
		loader->myStreamCount = u32(reader.myStreamed.size());
		loader->myStreams.reset(new QM_MovieStream[loader->myStreamCount]);
		for (u32 i = 0; i < loader->myStreamCount; ++i)
		{
			QM_MovieStream& stream = loader->myStreams[i];
			const QR_SplinePath& path = *reader.myStreamed[i];
			stream.myPath = &path;
			stream.myKeys = path.myKeys;
			stream.myStride = path.myKeyStride;
			stream.myKeyCount = path.myNumKeys;
			stream.myLoaded.store(reader.myFirstLoaded[i]);
			myStreamedPaths.push_back(reader.myStreamed[i]);
		}
		loader->myLength = length;
		loader->myFile = file.release();
		myLoader = loader;
		if (!QT_PooledThread::RunTask([](QT_PooledThread*, void* aLoader) { QM_MovieLoader::Run(aLoader); }, loader))
		{
			// No pool: the keys are read here, all at once.
			loader->myRequestedTime.store(length + 1.0f);
			QM_MovieLoader::Run(loader);
		}
	}
	(void)SetTime(0.0f);
	myCameraName[0] = 0;
	return true;
}
