#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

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

// Encodes `data` as the bytes of a save file into `out`. Fails only for text that is not valid
// UTF-8 (an item name from broken data), which no reader could take back; `error` (may be
// null) then says which.
bool EncodeSaveData(const SaveData& data, std::vector<std::uint8_t>& out, std::string* error);

// Decodes the bytes of a save file. Members are found by name, so any member order a writer
// declares is read. On failure `out` is left as it was and `error` (may be null) says why.
bool DecodeSaveData(std::span<const std::uint8_t> bytes, SaveData& out, std::string* error);

}  // namespace game
