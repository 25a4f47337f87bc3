#include "QC_Registry.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_StringUtil.h"
#include "QF_File.h"
#include "QF_UserFolders.h"
#include "QT_Mutex.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The settings file, text with CR LF line ends (a bare LF is accepted):
//
//   line                              meaning
//   "[<root>\<key path>]" or "[<root>]"   starts a key; its values follow
//   "<value name>=<text>"             a string value of the key above; the
//                                     name ends at the first '='
//   anything else                     ignored
//
// Keys and values keep the order in which they were made.

namespace
{
	const char* const ROOT_LOCAL_MACHINE = "HKEY_LOCAL_MACHINE";
	const char* const FILE_NAME = "registry.txt";
	constexpr std::size_t MAX_TEXT_LENGTH = QC_Registry::VALUE_SIZE - 1;

	struct Value
	{
		std::string myName;
		std::string myText;
	};

	struct Key
	{
		std::string myName;
		std::vector<Value> myValues;
	};

	typedef std::vector<Key> Settings;

	// Serialises reading and rewriting the file within the process.
	QT_Mutex& PrivLock()
	{
		static QT_Mutex ourMutex;
		return ourMutex;
	}

	bool PrivEqualIgnoringCase(const std::string& aLeft, const char* aRight)
	{
		return aLeft.size() == std::strlen(aRight) && QC_EqualsNoCase(aLeft.c_str(), aRight);
	}

	// Without a home folder the settings file is looked for under the root
	// folder, where it is normally absent and cannot be written.
	std::string PrivFolder()
	{
		QC_Str<char> config;
		if (!QF_UserFolders::GetBase("XDG_CONFIG_HOME", "/.config", config))
			return "/.config/Torvane";
		return std::string(config.GetText()) + "/Torvane";
	}

	// A missing file reads as no keys.
	Settings PrivLoad()
	{
		Settings settings;
		std::string path = PrivFolder() + "/" + FILE_NAME;
		std::FILE* file = std::fopen(path.c_str(), "rb");
		if (!file)
			return settings;
		std::string line;
		for (bool endFlag = false; !endFlag;)
		{
			int c = std::fgetc(file);
			endFlag = c == EOF;
			if (!endFlag && c != '\n')
			{
				line += char(c);
				continue;
			}
			if (!line.empty() && line.back() == '\r')
				line.pop_back();
			std::size_t equals = line.find('=');
			if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
				settings.push_back(Key{line.substr(1, line.size() - 2), {}});
			else if (equals != std::string::npos && !settings.empty())
				settings.back().myValues.push_back(Value{line.substr(0, equals), line.substr(equals + 1)});
			line.clear();
		}
		std::fclose(file);
		return settings;
	}

	bool PrivSave(const Settings& aSettings)
	{
		std::string path = PrivFolder() + "/" + FILE_NAME;
		// Names and texts are written whole, NUL bytes included: a line read
		// from the file goes back unchanged, so a key cut short at a NUL
		// cannot turn into a second copy of another key.
		std::string text;
		for (const Key& key : aSettings)
		{
			text += "[" + key.myName + "]\r\n";
			for (const Value& value : key.myValues)
				text += value.myName + "=" + value.myText + "\r\n";
		}
		// The file layer writes a temporary file and renames it over the old one.
		QF_File file;
		if (!file.Open(path.c_str(), QF_File::MODE_WRITE | QF_File::MODE_REPLACE))
		{
			QC_ERROR("QC_Registry: cannot write the settings file %s", path.c_str());
			return false;
		}
		if (!text.empty() && !file.Write(text.data(), u32(text.size())))
		{
			file.Discard();
			QC_ERROR("QC_Registry: writing the settings file %s failed", path.c_str());
			return false;
		}
		if (!file.Close())
		{
			QC_ERROR("QC_Registry: writing the settings file %s failed", path.c_str());
			return false;
		}
		return true;
	}

	std::string PrivKeyName(const char* aRootKey, const char* aKeyPath)
	{
		std::string name = aRootKey;
		if (aKeyPath[0])
			name += std::string("\\") + aKeyPath;
		return name;
	}

	Key* PrivFindKey(Settings& aSettings, const std::string& aName)
	{
		for (Key& key : aSettings)
			if (PrivEqualIgnoringCase(key.myName, aName.c_str()))
				return &key;
		return nullptr;
	}

	Value* PrivFindValue(Key& aKey, const char* aName)
	{
		for (Value& value : aKey.myValues)
			if (PrivEqualIgnoringCase(value.myName, aName))
				return &value;
		return nullptr;
	}

	bool PrivHasLineBreak(const char* aText)
	{
		return std::strpbrk(aText, "\r\n") != nullptr;
	}
}

QC_Registry::QC_Registry()
{
	Reset();
}

QC_Registry::~QC_Registry() = default;

bool QC_Registry::Reset()
{
	myRootKey = ROOT_LOCAL_MACHINE;
	myKeyPath[0] = 0;
	myValue[0] = 0;
	return true;
}

bool QC_Registry::SetKey(const char* aKeyPath, bool aCreateFlag)
{
	if (!aKeyPath || !aKeyPath[0])
	{
		myKeyPath[0] = 0;
		return true;
	}
	if (std::strlen(aKeyPath) >= sizeof(myKeyPath) || PrivHasLineBreak(aKeyPath))
	{
		QC_ERROR("QC_Registry::SetKey: unusable key path %.64s", aKeyPath);
		return false;
	}
	QT_MutexLock lock(PrivLock());
	Settings settings = PrivLoad();
	std::string name = PrivKeyName(myRootKey, aKeyPath);
	if (!PrivFindKey(settings, name))
	{
		if (!aCreateFlag)
			return false;
		settings.push_back(Key{name, {}});
		if (!PrivSave(settings))
			return false;
	}
	std::snprintf(myKeyPath, sizeof(myKeyPath), "%s", aKeyPath);
	return true;
}

s32 QC_Registry::GetValueType(const char* aValueName) const
{
	if (!aValueName)
		return TYPE_NONE;
	QT_MutexLock lock(PrivLock());
	Settings settings = PrivLoad();
	Key* key = PrivFindKey(settings, PrivKeyName(myRootKey, myKeyPath));
	return key && PrivFindValue(*key, aValueName) ? TYPE_STRING : TYPE_NONE;
}

const char* QC_Registry::GetString(const char* aValueName, const char* aDefault)
{
	if (!aValueName)
		return aDefault;
	QT_MutexLock lock(PrivLock());
	Settings settings = PrivLoad();
	Key* key = PrivFindKey(settings, PrivKeyName(myRootKey, myKeyPath));
	Value* value = key ? PrivFindValue(*key, aValueName) : nullptr;
	if (!value || value->myText.size() > MAX_TEXT_LENGTH)
		return aDefault;
	std::snprintf(myValue, sizeof(myValue), "%s", value->myText.c_str());
	return myValue;
}

bool QC_Registry::SetString(const char* aValueName, const char* aText)
{
	if (!aValueName || !aText || std::strlen(aText) > MAX_TEXT_LENGTH)
		return false;
	if (PrivHasLineBreak(aValueName) || PrivHasLineBreak(aText) || std::strchr(aValueName, '=') || aValueName[0] == '[')
	{
		QC_ERROR("QC_Registry::SetString: the settings file cannot hold the value %.64s", aValueName);
		return false;
	}
	QT_MutexLock lock(PrivLock());
	Settings settings = PrivLoad();
	std::string keyName = PrivKeyName(myRootKey, myKeyPath);
	Key* key = PrivFindKey(settings, keyName);
	if (!key && !myKeyPath[0])
	{
		// The root key always exists.
		settings.push_back(Key{keyName, {}});
		key = &settings.back();
	}
	if (!key)
		return false;
	if (Value* value = PrivFindValue(*key, aValueName))
		value->myText = aText;
	else
		key->myValues.push_back(Value{aValueName, aText});
	return PrivSave(settings);
}
