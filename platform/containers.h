#pragma once

#include "platform/errors.h"

#include <QHash>
#include <QString>
#include <QStringList>

// A dictionary keyed by exact text. Looking up a missing key is an error, as is adding a
// key twice; the loads rely on both to stop at inconsistent data.
template <typename V>
class Dict {
public:
    void Clear() { map_.clear(); }
    int Count() const { return int(map_.size()); }
    bool ContainsKey(const QString& key) const { return map_.contains(key); }

    void Add(const QString& key, const V& value)
    {
        if (map_.contains(key))
            throw AppError(QStringLiteral("キー「%1」は既に登録されています").arg(key));
        map_.insert(key, value);
    }
    void AddOrSetValue(const QString& key, const V& value) { map_.insert(key, value); }

    const V& Items(const QString& key) const
    {
        auto it = map_.constFind(key);
        if (it == map_.constEnd()) ThrowMissing(key);
        return it.value();
    }
    V& Items(const QString& key)
    {
        auto it = map_.find(key);
        if (it == map_.end()) ThrowMissing(key);
        return it.value();
    }
    const V* Find(const QString& key) const
    {
        auto it = map_.constFind(key);
        return it == map_.constEnd() ? nullptr : &it.value();
    }

    auto begin() const { return map_.constBegin(); }
    auto end() const { return map_.constEnd(); }

private:
    [[noreturn]] static void ThrowMissing(const QString& key)
    {
        throw KeyNotFoundError(QStringLiteral("キー「%1」が見つかりません").arg(key));
    }
    QHash<QString, V> map_;
};

// A list of Id texts in load order; a position outside the list is an error.
class IdList {
public:
    void Clear() { items_.clear(); }
    void Add(const QString& id) { items_.append(id); }
    int Count() const { return int(items_.size()); }
    int IndexOf(const QString& id) const { return int(items_.indexOf(id)); }
    const QString& operator[](int index) const
    {
        if (index < 0 || index >= items_.size())
            throw IndexError(QStringLiteral("リストの範囲外の位置です (%1)").arg(index));
        return items_.at(index);
    }
    const QStringList& Items() const { return items_; }

private:
    QStringList items_;
};
