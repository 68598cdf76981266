/*
 * Keeps the reply of each numbered sale in tSaleOutcome, so a repeated request is answered from it
 * instead of being booked again. KeepOutcome stores the reply's raw bytes under account, SaleSeq,
 * attempt and request digest, and KeptOutcome copies them back into an AddMoneyReply.
 * FindBookedSale instead joins to the sale's current tJFRecord row and picks by terminal
 * fingerprint rather than by digest. Each function treats SaleSeq 0 as unnumbered and does
 * nothing. EnsureSaleOutcomes must have created the table first.
 */
#include "server/sale/sale_outcomes.h"

#include <cstring>

#include "common/md5.h"

namespace marlo::topupd {

std::string RequestDigest(std::string_view request) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // Each of the 16 digest bytes becomes two lowercase hex digits, high nibble first, giving 32
  // characters.
  for (uint8_t b : Md5(request)) {
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
  return out;
}

void EnsureSaleOutcomes(Database& db) {
  db.Write([](Connection& c) {
    c.ExecScript(
        "CREATE TABLE IF NOT EXISTS tSaleOutcome("
        " tJMYH_MainID INTEGER NOT NULL, SaleSeq INTEGER NOT NULL, Attempt INTEGER NOT NULL,"
        " RequestMD5 TEXT NOT NULL, tJFRecord_MainID INTEGER NOT NULL, Reply BLOB NOT NULL,"
        " PRIMARY KEY (tJMYH_MainID, SaleSeq, Attempt, RequestMD5)) WITHOUT ROWID");
  });
}

std::optional<AddMoneyReply> KeptOutcome(Connection& c, const SaleKey& key) {
  if (key.saleSeq == 0) return std::nullopt;
  Statement& s = c.Prepare(
                       "SELECT Reply FROM tSaleOutcome "
                       "WHERE tJMYH_MainID = ? AND SaleSeq = ? AND Attempt = ? AND RequestMD5 = ?")
                     .BindAll(key.accountId, key.saleSeq, key.attempt, key.requestDigest);
  if (!s.Step()) return std::nullopt;
  const std::string bytes = s.Text(0);
  AddMoneyReply reply{};
  // The blob is copied byte for byte into the struct, so any size other than the struct's is
  // treated as a database error.
  if (bytes.size() != sizeof reply) throw DbError("kept sale outcome of the wrong size");
  std::memcpy(&reply, bytes.data(), sizeof reply);
  return reply;
}

void KeepOutcome(Connection& c, const SaleKey& key, const AddMoneyReply& reply) {
  if (key.saleSeq == 0) return;
  Statement& s = c.Prepare("INSERT INTO tSaleOutcome VALUES(?, ?, ?, ?, ?, ?)");
  // The record id is taken from the reply itself; the blob is bound separately as column 6.
  s.BindAll(key.accountId, key.saleSeq, key.attempt, key.requestDigest, int64_t{reply.recordId});
  s.BindBlob(6, std::string_view(reinterpret_cast<const char*>(&reply), sizeof reply));
  s.Run();
}

std::optional<BookedSale> FindBookedSale(Connection& c, const SaleKey& key,
                                         const std::string& fingerprint) {
  if (key.saleSeq == 0) return std::nullopt;
  Statement& s = c.Prepare(
                       "SELECT r.MainID, -r.JFJEFen, r.ZHYEFen, r.TypeName, r.Type "
                       "FROM tSaleOutcome o JOIN tJFRecord r ON r.MainID = o.tJFRecord_MainID "
                       "WHERE o.tJMYH_MainID = ? AND o.SaleSeq = ? AND o.Attempt = ? "
                       "AND r.tJMYH_MainID = o.tJMYH_MainID AND r.Fingerprint = ? "
                       "ORDER BY r.MainID DESC LIMIT 1")
                     .BindAll(key.accountId, key.saleSeq, key.attempt, fingerprint);
  if (!s.Step()) return std::nullopt;
  return BookedSale{s.Int(0), s.Int(1), s.Int(2), s.Text(3), static_cast<int32_t>(s.Int(4))};
}

}  // namespace marlo::topupd
