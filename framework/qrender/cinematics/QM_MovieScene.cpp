// The LightWave scene text form of a movie (LWSC, version 3): the subset of
// keywords the cinematics need, one line at a time; every other line is
// skipped. Item identifiers of "ParentItem" lines are hexadecimal: bits 28
// to 31 the item type (1 object, 2 light, 3 camera, 4 bone), bits 16 to 27
// a bone's number within its object, bits 0 to 15 the item's number among
// the items of its type (for bones: the object's number).
//
// The reader's tables hold MAX_ITEMS items and bone counters of MAX_ITEMS
// objects; a scene past them is refused. Model paths stay inside the data
// folder: a path that is absolute, names a drive or climbs out with ".." is
// not loaded.
#include "QM_Movie.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_StringUtil.h"
#include "QF_File.h"
#include "QF_Path.h"
#include "QR_Light.h"
#include "QR_LoadSpline.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	constexpr u32 MAX_ITEMS = 5000;
	constexpr u32 LINE_CAPACITY = 512;
	// One past QM_ITEM_BONE, so a link that names no parent matches no item type.
	constexpr s32 PARENT_NONE = 4;

	// What the scene text says about an item beyond the item itself. Entry i belongs to myItems[i]
	// until Order sorts the items. Numbers count from 0 and -1 means not given or not found;
	// myParentPosition is an index in myItems, the other numbers are the scene's own.
	struct QM_SceneLink
	{
		s32 myParentNumber = -1;
		s32 myParentBone = -1;
		s32 myParentType = PARENT_NONE;
		s32 myParentPosition = -1;
		s32 myNumber = -1;
		// Set for bones only, by their ParentItem line: the bone's place among the bones of its
		// object.
		s32 myBoneNumber = -1;
		std::string myPendingError;
	};

	bool PrivPrefix(const char* aLine, const char* aKeyword)
	{
		return QC_CompareNoCaseN(aLine, aKeyword, u32(std::strlen(aKeyword))) == 0;
	}

	// The text from character anIndex on ("" past the end).
	const char* PrivFrom(const char* aLine, u32 anIndex)
	{
		return std::strlen(aLine) > anIndex ? aLine + anIndex : "";
	}

	// Takes the array by reference so that sizeof gives 256; longer text is cut to 255 characters
	// and a terminator.
	void PrivCopyName(char (&aName)[256], const char* aText)
	{
		std::snprintf(aName, sizeof(aName), "%s", aText);
	}

	// A model path inside the data folder: relative, no drive, no "..".
	bool PrivConfined(const char* aPath)
	{
		// Only the verdict of JoinConfined counts; the joined path is dropped.
		char joined[512];
		return !std::strchr(aPath, ':') && QF_Path::JoinConfined("", aPath, joined, sizeof(joined));
	}

	// A main object of colour 0xff5a5a5a on the model file's template, or null.
	QR_MainObject* PrivBindObject(const char* aPath)
	{
		// The check comes before the template lookup, so a refused path never reaches the file
		// system from here. The caller owns the object returned.
		if (!PrivConfined(aPath))
			return nullptr;
		QR_TemplateObject* found = QR_TemplateObject::GetTemplate(aPath, QR_LOADFLAG_ALL);
		if (!found)
			return nullptr;
		QR_MainObject* object = new QR_MainObject();
		if (!object->SetTemplate(found))
		{
			delete object;
			object = nullptr;
		}
		else
			object->myColor = 0xff5a5a5a;
		// Balances GetTemplate, whether or not the object took the template.
		QR_TemplateObject::Release(found);
		return object;
	}

	// Takes the pointer by reference and nulls it, so a second call on the same variable does
	// nothing.
	void PrivFreePath(QR_SplinePath*& aPath)
	{
		if (aPath)
			aPath->FreeKeys();
		delete aPath;
		aPath = nullptr;
	}

	// Collects the state of one load. Line handles one line of text and changes myCurrent when the
	// line starts an item; Load then calls Finish for the item before it. Cross references between
	// items wait in myLinks until the whole file is read, because a parent may stand after its
	// child.
	struct QM_SceneReader
	{
		QM_Movie& myMovie;
		const char* myMoviePath;
		QF_File myFile{};
		char myLine[LINE_CAPACITY] = {};
		QM_MovieItem* myCurrent = nullptr;
		std::vector<QM_SceneLink> myLinks{}; // one per item of myMovie.myItems
		// Next bone number per object, indexed by the object's number, which must be checked
		// against MAX_ITEMS first.
		std::vector<s32> myBoneCounters = std::vector<s32>(MAX_ITEMS, 0);
		s32 myTypeCounters[4] = {0, 0, 0, 0};
		// Stays set when another kind of item becomes current, so range, cone and shadow lines go
		// to the light added last.
		QM_MovieItem* myLightItem = nullptr;
		f32 myLightColor[3] = {1.0f, 1.0f, 1.0f};
		f32 myIntensity = 0.0f;
		s32 myLightType = -1;
		// Envelopes read for the current light. The reader owns them until FinishLight hands them
		// to the light or frees them.
		QR_SplinePath* myPendingColor = nullptr;
		QR_SplinePath* myPendingIntensity = nullptr;
		f32 myAmbient[3] = {0.0f, 0.0f, 0.0f};
		f32 myAmbientIntensity = 1.0f;

		// Frees envelopes that no light took over, for example when a later line makes the load
		// fail.
		~QM_SceneReader()
		{
			PrivFreePath(myPendingColor);
			PrivFreePath(myPendingIntensity);
		}

		// For faults the load survives: logs the text and marks the movie. Faults that end the
		// load log by themselves and make Line return false.
		void Problem(const char* aText)
		{
			QC_ERROR("%s", aText);
			myMovie.myHasErrors = 1;
		}
		// Items are finished in the order they were made.
		std::size_t myFinished = 0;
		// Grows myItems and myLinks together, which keeps their indices equal and makes
		// myLinks.back() the link of myCurrent. The item belongs to the movie at once, so Unload
		// frees it if the load fails later.
		bool NewItem(s32 aType);
		bool Envelope(s32 aChannels, QR_SplinePath*& aPathOut);
		bool Line();
		void Finish(QM_MovieItem& anItem);
		void FinishLight(QM_MovieItem& anItem);
		void ResolveBones();
		void ResolveParents();
		void Order();
	};

	bool QM_SceneReader::NewItem(s32 aType)
	{
		if (myMovie.myItems.size() >= MAX_ITEMS)
		{
			QC_ERROR("Cinematics: more than %u items in movie %s", MAX_ITEMS, myMoviePath);
			return false;
		}
		myCurrent = new QM_MovieItem();
		myCurrent->myType = aType;
		myMovie.myItems.push_back(myCurrent);
		myLinks.emplace_back();
		return true;
	}

	// A one- or three-channel envelope as a new path with its time scale;
	// false when it cannot be read.
	bool QM_SceneReader::Envelope(s32 aChannels, QR_SplinePath*& aPathOut)
	{
		QR_SplinePath read;
		// Reads on from the line after the keyword and leaves the file behind the envelope; a
		// negative length means failure.
		const f32 length = LoadMovieLW6Motion(&read, myFile, aChannels);
		if (length < 0.0f)
		{
			read.FreeKeys();
			return false;
		}
		// Set before Clone so that the copy carries the time scale too.
		read.SetLength(length);
		aPathOut = new QR_SplinePath();
		aPathOut->Clone(read);
		read.FreeKeys();
		return true;
	}

	// Handles the line in myLine and, for motions and envelopes, the lines after it. Returns false
	// only when the load must end; an unknown keyword gives true. Lines that start an item or
	// concern the whole scene are tested first, since they need no current item.
	bool QM_SceneReader::Line()
	{
		const char* line = myLine;
		if (PrivPrefix(line, "LoadObjectLayer "))
		{
			if (!NewItem(QM_ITEM_MODEL))
				return false;
			// The keyword and its space take 16 characters, so 18 lies behind a one-digit layer
			// number and its space. With layer 12 it falls on the space, which the loop skips.
			const char* path = PrivFrom(line, 18);
			while (*path == ' ')
				++path;
			std::string model = path;
			// Swaps the last four characters for the engine's extension: "car.lwo" becomes
			// "car.qrb". A path of four characters or fewer stays as it is.
			if (model.size() > 4)
				model.replace(model.size() - 4, 4, ".qrb");
			PrivCopyName(myCurrent->myName, model.c_str());
			myCurrent->myObject = PrivBindObject(myCurrent->myName);
			if (!myCurrent->myObject)
			{
				char text[1024];
				std::snprintf(text, sizeof(text), "Cinematics: Failed to load model with name %s from movie %s",
					myCurrent->myName, myMoviePath);
				// Held back until Finish, because a later ItemActive line may switch the model
				// off, and then its absence is no problem.
				myLinks.back().myPendingError = text;
			}
			return true;
		}
		if (PrivPrefix(line, "AddNullObject "))
		{
			if (!NewItem(QM_ITEM_MODEL))
				return false;
			PrivCopyName(myCurrent->myName, PrivFrom(line, 14));
			const std::string model = std::string(myCurrent->myName) + ".qrb";
			// A null object need not have a model, so a failed bind is not reported here; the item
			// still serves as a parent with a motion.
			myCurrent->myObject = PrivBindObject(model.c_str());
			return true;
		}
		if (QC_EqualsNoCase(line, "AddBone"))
			return NewItem(QM_ITEM_BONE);
		if (PrivPrefix(line, "AddCamera"))
			return NewItem(QM_ITEM_CAMERA);
		if (PrivPrefix(line, "ItemActive"))
		{
			if (std::atoi(PrivFrom(line, 11)) == 0 && myCurrent && myCurrent->myType == QM_ITEM_MODEL)
			{
				// No bone points to this object yet, since ResolveBones runs after the last line.
				// Clearing the pointer keeps the item from holding a deleted object.
				delete myCurrent->GetMainObject();
				myCurrent->myObject = nullptr;
				myCurrent->myName[0] = 0;
				myCurrent->myActive = 0;
				myLinks.back().myPendingError.clear();
			}
			return true;
		}
		if (PrivPrefix(line, "ZoomFactor"))
		{
			if (PrivPrefix(PrivFrom(line, 11), "(envelope)"))
			{
				// The envelope is read whatever the current item is, because its lines must be
				// consumed before the next keyword; without a camera to take it, it is freed
				// again.
				QR_SplinePath* zoom = nullptr;
				if (!Envelope(1, zoom))
				{
					QC_ERROR("Error loading splinepath for camera fov %s", myCurrent ? myCurrent->myName : "");
					return false;
				}
				if (myCurrent && myCurrent->myType == QM_ITEM_CAMERA)
				{
					// A second envelope replaces the first. PrivFreePath nulls only this local
					// copy, so myObject has to be set right after.
					QR_SplinePath* old = myCurrent->GetZoomPath();
					PrivFreePath(old);
					myCurrent->myObject = zoom;
				}
				else
					PrivFreePath(zoom);
			}
			else if (myCurrent)
				myCurrent->myZoom = QC_ParseFloat(PrivFrom(line, 10));
			return true;
		}
		if (PrivPrefix(line, "AddLight"))
		{
			if (!NewItem(QM_ITEM_LIGHT))
				return false;
			myCurrent->myObject = new QR_Light();
			myLightItem = myCurrent;
			return true;
		}
		if (PrivPrefix(line, "AmbientColor "))
		{
			// A number that cannot be parsed leaves its channel, and those after it, at the
			// earlier value.
			std::sscanf(PrivFrom(line, 13), "%f %f %f", &myAmbient[0], &myAmbient[1], &myAmbient[2]);
			return true;
		}
		if (PrivPrefix(line, "AmbientIntensity "))
		{
			myAmbientIntensity = QC_ParseFloat(PrivFrom(line, 17));
			return true;
		}
		// The test of myCurrent must stay ahead of everything below, which uses the item without
		// checking it.
		if (PrivPrefix(line, "PreviewLastFrame ") || PrivPrefix(line, "PreviewFirstFrame ") ||
			PrivPrefix(line, "FramesPerSecond ") || !myCurrent)
			return true;

		// Lines about the current item.
		if (PrivPrefix(line, "ParentItem "))
		{
			// Example: 40020001 gives type 4 - 1 = 3 (bone), bone 2, object 1. The subtraction
			// turns the file's types 1 to 4 into QM_MovieItemType.
			const u32 id = u32(std::strtoul(PrivFrom(line, 11), nullptr, 16));
			QM_SceneLink& link = myLinks.back();
			link.myParentNumber = s32(id & 0xFFFF);
			link.myParentBone = s32((id >> 16) & 0xFFF);
			link.myParentType = s32(id >> 28) - 1;
			if (myCurrent->myType == QM_ITEM_BONE)
			{
				// The identifier leaves room for object numbers up to 65535, more than the
				// counters hold.
				if (u32(link.myParentNumber) >= MAX_ITEMS)
				{
					QC_ERROR("Cinematics: bone of object %d past the %u objects of movie %s", link.myParentNumber,
						MAX_ITEMS, myMoviePath);
					return false;
				}
				// Bones are numbered in file order within their object, from 0; ResolveParents
				// compares myParentBone with this number.
				link.myBoneNumber = myBoneCounters[std::size_t(link.myParentNumber)]++;
			}
			return true;
		}
		const char* motions[4][2] = {{"ObjectMotion", "Error loading splinepath for object %s"},
			{"BoneMotion", "Error loading splinepath for bone %s"}, {"LightMotion", "Error loading splinepath for light %s"},
			{"CameraMotion", "Error loading splinepath for camera %s"}};
		// Each of the four keywords fills the current item's motion, whatever the item's type;
		// only the error text differs.
		for (const auto& motion : motions)
		{
			if (!QC_EqualsNoCase(line, motion[0]))
				continue;
			// Drops the keys of an earlier motion, so a repeated keyword replaces it.
			myCurrent->myMotion.FreeKeys();
			if (LoadMovieLW6Motion(&myCurrent->myMotion, myFile, -1) < 0.0f)
			{
				QC_ERROR(motion[1], myCurrent->myName);
				return false;
			}
			return true;
		}
		if (PrivPrefix(line, "LightColor "))
		{
			if (PrivPrefix(line, "LightColor (envelope)"))
			{
				// Frees and nulls an earlier envelope first; if reading fails, the destructor then
				// finds null.
				PrivFreePath(myPendingColor);
				if (!Envelope(3, myPendingColor))
				{
					QC_ERROR("Error loading color splinepath for light %s", myCurrent->myName);
					return false;
				}
			}
			else
				std::sscanf(PrivFrom(line, 11), "%f %f %f", &myLightColor[0], &myLightColor[1], &myLightColor[2]);
			return true;
		}
		if (PrivPrefix(line, "LightIntensity "))
		{
			if (PrivPrefix(line, "LightIntensity (envelope)"))
			{
				PrivFreePath(myPendingIntensity);
				if (!Envelope(1, myPendingIntensity))
				{
					QC_ERROR("Error loading intensity splinepath for light %s", myCurrent->myName);
					return false;
				}
			}
			else
				myIntensity = QC_ParseFloat(PrivFrom(line, 15));
			return true;
		}
		QR_Light* light = myLightItem ? myLightItem->GetLight() : nullptr;
		if (PrivPrefix(line, "LightType "))
			myLightType = std::atoi(PrivFrom(line, 10));
		else if (PrivPrefix(line, "LightRange "))
		{
			if (light)
				light->myRange = QC_ParseFloat(PrivFrom(line, 11));
		}
		else if (PrivPrefix(line, "LightConeAngle "))
		{
			// The factor is 1/90, so an angle of 45 sets both cone values to 0.5.
			if (myLightItem)
				myLightItem->myCone[0] = myLightItem->myCone[1] = QC_ParseFloat(PrivFrom(line, 15)) * 0.011111111f;
		}
		else if (PrivPrefix(line, "ShadowType"))
		{
			if (light && std::atoi(PrivFrom(line, 10)) != 0)
				light->myFlags |= QM_Movie::LIGHT_CASTS_SHADOWS;
		}
		else if (PrivPrefix(line, "ExcludeLight"))
		{
			// Bits wrap at 32, as they do for the lights in Finish. The text 20000003 sets bit 3,
			// because 20000000 is a multiple of 32, and bit 3 is the one light number 3 carries.
			if (myCurrent->myType == QM_ITEM_MODEL)
				myCurrent->myLightMask |= 1u << (u32(std::atoi(PrivFrom(line, 13))) % 32u);
		}
		else
		{
			char name[256];
			// The width 255 leaves room for the terminator in name. %s ends at white space, so
			// only the first word of a name is kept.
			if (std::sscanf(line, "LightName %255s", name) == 1 || std::sscanf(line, "CameraName %255s", name) == 1 ||
				std::sscanf(line, "BoneName %255s", name) == 1)
				PrivCopyName(myCurrent->myName, name);
		}
		return true;
	}

	// Turns the values gathered from the light's lines into its QR_Light. Has to run before the
	// next light's lines are read, since they go into the same fields.
	void QM_SceneReader::FinishLight(QM_MovieItem& anItem)
	{
		QR_Light* light = anItem.GetLight();
		// Only the part of the intensity above 1 counts: 1.5 gives 0.5, and 2 or more gives 1.
		anItem.myOverBright = std::clamp(myIntensity - 1.0f, 0.0f, 1.0f);
		for (u32 i = 0; i < 3; ++i)
			light->myColor[i] = myLightColor[i] * std::max(myIntensity, 1.0f);
		if (myPendingColor && myPendingIntensity)
		{
			// Neither envelope is used then; the light keeps the constant colour set above.
			Problem("Cinematics: Dont support color and intensity spline in same light");
			PrivFreePath(myPendingColor);
			PrivFreePath(myPendingIntensity);
		}
		else if (myPendingColor)
		{
			// Ownership moves to the light. The pending pointer is nulled so that neither the
			// destructor nor the next light frees the path.
			light->myColorPath = myPendingColor;
			myPendingColor = nullptr;
		}
		else if (myPendingIntensity && myPendingIntensity->myKeys)
		{
			// The intensity envelope becomes a colour path: each channel the
			// light's colour times the intensity (at most 1).
			const QR_SplinePath& intensity = *myPendingIntensity;
			const u32 params = intensity.myNumParams;
			// A key is two leading floats, then per channel a value and its parameters. Two more
			// channels add 2 * (params + 1) floats: with 3 parameters the stride grows from 6 to
			// 14, which is 3 * 4 + 2.
			const u32 stride = intensity.myKeyStride + 2 * params + 2;
			QR_SplinePath* colour = new QR_SplinePath();
			*colour = intensity;
			colour->myFlags = 0;
			// All three channels are animated (mask 7), so there are no constants. Constants and
			// keys must not be those of the envelope, which is freed below.
			colour->myConstants = nullptr;
			colour->myNumChannels = 3;
			colour->myAnimatedMask = 7;
			colour->myKeyStride = stride;
			colour->myKeys = new float[std::size_t(intensity.myNumKeys) * stride];
			for (u32 k = 0; k < intensity.myNumKeys; ++k)
			{
				const float* from = intensity.myKeys + std::size_t(k) * intensity.myKeyStride;
				float* to = colour->myKeys + std::size_t(k) * stride;
				// The first float is the key's time; both leading floats carry over unchanged.
				to[0] = from[0];
				to[1] = from[1];
				for (u32 c = 0; c < 3; ++c)
				{
					// With 3 parameters the channels start at floats 2, 6 and 10 of the key. Each
					// gets its own value and the same copy of the envelope's parameters.
					float* slot = to + 2 + c * (params + 1);
					slot[0] = myLightColor[c] * std::min(from[2], 1.0f);
					std::memcpy(slot + 1, from + 3, params * sizeof(float));
				}
			}
			// Taken from the first key alone and fixed for the whole movie, while the colour keys
			// above stop at intensity 1.
			anItem.myOverBright = std::clamp(intensity.myKeys[2] - 1.0f, 0.0f, 1.0f);
			light->myColorPath = colour;
			// The reference intensity points into this path and is dead from here on.
			PrivFreePath(myPendingIntensity);
		}
		// Types 0 and 1 are taken as they are and 2 becomes the projector; any other value leaves
		// the type the light was built with.
		if (myLightType == 0 || myLightType == 1)
			light->myType = myLightType;
		else if (myLightType == 2)
			light->myType = QR_LIGHT_PROJECTOR;
		// A range of exactly 0 counts as not given.
		if (light->myRange == 0.0f)
			light->myRange = 100.0f;
	}

	// Closes an item once all its lines are read. It must be called exactly once per item and in
	// creation order, because myFinished picks the link and the type counter gives the number that
	// parent references use.
	void QM_SceneReader::Finish(QM_MovieItem& anItem)
	{
		QM_SceneLink& link = myLinks[myFinished++];
		const s32 type = anItem.myType;
		link.myNumber = myTypeCounters[type]++;
		if (type == QM_ITEM_MODEL && !link.myPendingError.empty())
		{
			Problem(link.myPendingError.c_str());
			link.myPendingError.clear();
		}
		if (type == QM_ITEM_LIGHT)
		{
			// Replaces the mask with the light's own bit, the counterpart of the ExcludeLight bits
			// of models. Lights 3 and 35 share bit 3.
			anItem.myLightMask = 1u << (u32(link.myNumber) % 32u);
			FinishLight(anItem);
		}
	}

	// Connects each bone with its model's object and with the bone of the same name in the
	// template, ignoring case. Needs the numbers Finish gave to all models.
	void QM_SceneReader::ResolveBones()
	{
		const std::vector<QM_MovieItem*>& items = myMovie.myItems;
		for (std::size_t b = 0; b < items.size(); ++b)
		{
			QM_MovieItem& bone = *items[b];
			if (bone.myType != QM_ITEM_BONE)
				continue;
			QR_MainObject* object = nullptr;
			// A model without an object, such as an inactive one, does not end the search; if none
			// is found, the bone stays unbound and the load goes on.
			for (std::size_t m = 0; m < items.size() && !object; ++m)
				if (items[m]->myType == QM_ITEM_MODEL && myLinks[m].myNumber == myLinks[b].myParentNumber)
					object = items[m]->GetMainObject();
			char text[1024];
			if (!object)
			{
				std::snprintf(text, sizeof(text), "Couldnt find parent qrb %d for bone %s", myLinks[b].myParentNumber,
					bone.myName);
				Problem(text);
				continue;
			}
			bone.myObject = object;
			bone.myBoneIndex = -1;
			const QR_TemplateObject* owner = object->myTemplate;
			for (u32 i = 0; owner && i < owner->myBoneCount && bone.myBoneIndex < 0; ++i)
				if (owner->myBones[i].myName && QC_EqualsNoCase(owner->myBones[i].myName, bone.myName))
					bone.myBoneIndex = s32(i);
			// The bone keeps its object here and only the index stays -1.
			if (bone.myBoneIndex < 0)
			{
				std::snprintf(text, sizeof(text), "Couldnt find object bone in qrb %s for bone %s",
					owner && owner->myName ? owner->myName : "", bone.myName);
				Problem(text);
			}
		}
	}

	// Sets the movie's length and turns each link's parent numbers into a position in myItems. A
	// parent that is not found is reported and stays -1, so the item hangs from the movie.
	void QM_SceneReader::ResolveParents()
	{
		const std::vector<QM_MovieItem*>& items = myMovie.myItems;
		myMovie.myLength = 0.0f;
		// The time scale is one over the motion's length: 0.1 means 10 seconds. The longest motion
		// counts, and an item without channels counts as 1 second.
		for (const QM_MovieItem* item : items)
			myMovie.myLength = std::max(myMovie.myLength, item->myMotion.myNumChannels > 0 ? 1.0f / item->myMotion.myTimeScale : 1.0f);
		for (std::size_t i = 0; i < items.size(); ++i)
		{
			QM_SceneLink& link = myLinks[i];
			char text[1024];
			if (link.myParentType == QM_ITEM_BONE)
			{
				// A bone's number is unique only within its object, so both numbers have to match.
				for (std::size_t p = 0; p < items.size() && link.myParentPosition < 0; ++p)
					if (items[p]->myType == QM_ITEM_BONE && myLinks[p].myParentNumber == link.myParentNumber &&
						myLinks[p].myBoneNumber == link.myParentBone)
						link.myParentPosition = s32(p);
				if (link.myParentPosition < 0)
				{
					std::snprintf(text, sizeof(text), "Couldnt find parent bone %i in object %i for %s", link.myParentBone,
						link.myParentNumber, items[i]->myName);
					Problem(text);
				}
			}
			else if (link.myParentNumber >= 0)
			{
				for (std::size_t p = 0; p < items.size() && link.myParentPosition < 0; ++p)
					if (items[p]->myType == link.myParentType && myLinks[p].myNumber == link.myParentNumber)
						link.myParentPosition = s32(p);
				if (link.myParentPosition < 0)
				{
					std::snprintf(text, sizeof(text), "Couldnt find parent object %i type %i for %s", link.myParentNumber,
						link.myParentType, items[i]->myName);
					Problem(text);
				}
			}
		}
	}

	// Parents before children: sorted by the parent's position, again while
	// some parent still comes after its child (at most 100 passes).
	void QM_SceneReader::Order()
	{
		std::vector<QM_MovieItem*>& items = myMovie.myItems;
		const std::size_t count = items.size();
		// Works on its own copy of the parent positions, because myLinks is not sorted along and
		// no longer matches myItems after this.
		std::vector<s32> parents(count);
		for (std::size_t i = 0; i < count; ++i)
			parents[i] = myLinks[i].myParentPosition;
		bool orderedFlag = false;
		for (u32 pass = 0; pass < 100 && !orderedFlag; ++pass)
		{
			std::vector<std::size_t> order(count);
			for (std::size_t i = 0; i < count; ++i)
				order[i] = i;
			// Example: A, B, C with parents 2, -1, 1 sort to B, C, A, whose parents become -1, 0,
			// 1, and one pass is enough. Being stable, the sort keeps children of one parent in
			// their order.
			std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return parents[a] < parents[b]; });
			// The inverse of order: the new place of each old index, needed to translate the
			// parents.
			std::vector<s32> position(count);
			for (std::size_t i = 0; i < count; ++i)
				position[order[i]] = s32(i);
			std::vector<QM_MovieItem*> sorted(count);
			std::vector<s32> sortedParents(count);
			orderedFlag = true;
			for (std::size_t i = 0; i < count; ++i)
			{
				sorted[i] = items[order[i]];
				sortedParents[i] = parents[order[i]] >= 0 ? position[std::size_t(parents[order[i]])] : -1;
				// Holds only if each parent now lies strictly before its child; moving items can
				// break this for others, hence the next pass.
				orderedFlag = orderedFlag && sortedParents[i] < s32(i);
			}
			items = sorted;
			parents = sortedParents;
		}
		for (std::size_t i = 0; i < count; ++i)
		{
			// A parent cycle cannot be ordered: its items hang from the movie.
			items[i]->myParent = parents[i] < s32(i) ? parents[i] : -1;
			if (parents[i] >= s32(i))
				Problem("Cinematics: items parented in a cycle");
		}
	}
}

// Checks the two header lines, feeds the rest to the reader line by line, then links and sorts the
// items. A failure after the header unloads the movie; problems that do not end the load only set
// myHasErrors.
bool QM_Movie::Load(const char* aPath)
{
	myHasErrors = 0;
	QM_SceneReader reader{*this, aPath ? aPath : ""};
	char line[LINE_CAPACITY];
	if (!aPath || !reader.myFile.Open(aPath, QF_File::MODE_READ) || !reader.myFile.ReadLine(line, LINE_CAPACITY) ||
		!QC_EqualsNoCase(line, "LWSC") || !reader.myFile.ReadLine(line, LINE_CAPACITY) || !QC_EqualsNoCase(line, "3"))
		return false;
	QM_MovieItem* previous = nullptr;
	for (;;)
	{
		// The end of the file clears the current item, so the last item is finished by the same
		// branch as the others.
		const bool lineFlag = reader.myFile.ReadLine(reader.myLine, LINE_CAPACITY);
		if (!lineFlag)
			reader.myCurrent = nullptr;
		// Runs before Line sees the next line, so an item is finished while the reader still holds
		// the values of its own lines.
		if (reader.myCurrent != previous)
		{
			if (previous)
				reader.Finish(*previous);
			previous = reader.myCurrent;
		}
		if (!lineFlag)
			break;
		if (!reader.Line())
		{
			Unload();
			return false;
		}
	}
	// Packs 0x00RRGGBB with red first. The conversion cuts off the fraction: colour 1, 0.5, 0 at
	// intensity 1 gives 0xFF7F00.
	u32 ambient = 0;
	for (u32 i = 0; i < 3; ++i)
		ambient = (ambient << 8) | u32(255.0f * std::clamp(reader.myAmbient[i] * reader.myAmbientIntensity, 0.0f, 1.0f));
	myView->myAmbientColor = ambient;
	reader.myFile.Close();
	// The first two steps find items through myLinks by index, so Order, which moves the items,
	// must come last.
	reader.ResolveBones();
	reader.ResolveParents();
	reader.Order();
	(void)SetTime(0.0f);
	myCameraName[0] = 0;
	return true;
}
