#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "game/framework/save_data.h"

// The save record tree as one MS-NRBF message: a class record per record class (the class
// name is the record name, members in the record's order), strings as string records, absent
// records as nulls, and each list the way the .NET serializer writes its growable List<T>: a
// system class "System.Collections.Generic.List`1[[...]]" with the members _items (the backing
// array, as long as the list's capacity, nulls past the count), _size (the count) and _version
// (the modification counter).
namespace game {

// The library every record class is recorded in.
inline constexpr const char* kSaveLibraryName =
    "Hushtown, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The capacity a List<T> has after `count` appends from empty: 0, then 4, doubling as it fills.
std::int32_t ListCapacity(std::size_t count);

// Encodes `data` as the bytes of a save file into `out` (replaced; a caller that saves often
// reuses one buffer). Fails only for text that is not valid UTF-8 (an item name from broken
// data), which no reader could take back; the error then says which.
engine::Result<void> EncodeSaveData(const SaveData& data, std::vector<std::uint8_t>& out);

// A decoded save file.
struct DecodedSave {
  SaveData data;
  // Bytes after the message end, left unread as the platform's serializer leaves them.
  std::size_t trailingBytes = 0;
};

// Decodes the bytes of a save file. Members are found by name, so any member order a writer
// declares is read.
engine::Result<DecodedSave> DecodeSaveData(std::span<const std::uint8_t> bytes);

}  // namespace game
