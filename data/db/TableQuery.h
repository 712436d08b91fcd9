/*
 * Collects a query's parts in a value object and runs them later: each builder method copies the
 * query, changes the copy's spec and returns it, so one base query can branch without its variants
 * affecting each other. Rows are read only when Count, ToList or FirstOrDefault locks the weakly
 * held connection and hands the spec over. A query does not keep the connection alive between
 * calls, and once it is gone the results are zero or empty, not an error.
 */
#pragma once
// A query over one record type's table: conditions on members with bound values, order, skip,
// take. A query over no connection (or no table) yields nothing.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/SQLiteConnection.h"

namespace SQLite {

template <class T>
class TableQuery {
public:
    TableQuery() = default;
    explicit TableQuery(std::weak_ptr<SQLiteConnection> connection) : connection_(std::move(connection)) {}

    // member op value, op one of = != < <= > >=; the member is checked against T's columns.
    template <class V>
    TableQuery Where(std::string_view member, std::string_view op, const V& value) const {
        TableQuery q = *this;
        // With the connection gone the name goes in unchecked, which does no harm: an expired
        // weak_ptr never revives, so this spec can no longer run.
        if (auto c = connection_.lock()) c->CheckColumn(engine::TypeOf<T>(), member);
        q.spec_.where.push_back({std::string(member), std::string(op), ToSqlValue(value)});
        return q;
    }
    template <class V>
    TableQuery Where(std::string_view member, const V& value) const {
        return Where(member, "=", value);
    }
    // (first = value OR second = value), AND-ed with the other conditions.
    template <class V>
    TableQuery WhereEither(std::string_view first, std::string_view second, const V& value) const {
        TableQuery q = *this;
        if (auto c = connection_.lock()) {
            c->CheckColumn(engine::TypeOf<T>(), first);
            c->CheckColumn(engine::TypeOf<T>(), second);
        }
        q.spec_.anyOf.push_back({{std::string(first), "=", ToSqlValue(value)}, {std::string(second), "=", ToSqlValue(value)}});
        return q;
    }
    TableQuery OrderBy(std::string_view member) const { return Order(member, false); }
    TableQuery OrderByDescending(std::string_view member) const { return Order(member, true); }
    TableQuery Skip(int64_t n) const {
        TableQuery q = *this;
        q.spec_.skip = n < 0 ? 0 : n;
        return q;
    }
    TableQuery Take(int64_t n) const {
        TableQuery q = *this;
        // A negative count becomes 0 so that it cannot land on the spec's default of -1. A later
        // Take replaces an earlier one.
        q.spec_.take = n < 0 ? 0 : n;
        return q;
    }

    int64_t Count() const {
        auto c = connection_.lock();
        return c ? c->Count(engine::TypeOf<T>(), spec_) : 0;
    }
    std::vector<T> ToList() const {
        std::vector<T> out;
        // The pointer handed out is good only until the next emplace_back, which may reallocate,
        // so Select must finish filling one row before asking for another.
        if (auto c = connection_.lock())
            c->Select(engine::TypeOf<T>(), spec_, [&]() -> void* { return &out.emplace_back(); });
        return out;
    }
    std::optional<T> FirstOrDefault() const {
        std::vector<T> list = Take(1).ToList();
        if (list.empty()) return std::nullopt;
        return std::move(list.front());
    }

private:
    TableQuery Order(std::string_view member, bool descending) const {
        TableQuery q = *this;
        if (auto c = connection_.lock()) c->CheckColumn(engine::TypeOf<T>(), member);
        q.spec_.order.emplace_back(std::string(member), descending);
        return q;
    }

    std::weak_ptr<SQLiteConnection> connection_;
    QuerySpec spec_;
};

}  // namespace SQLite
