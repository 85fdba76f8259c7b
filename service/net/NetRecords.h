// The JSON answers of the servers as records. Parsing maps fields by name; a missing field keeps its default.
// An answer that cannot be read is logged (and reported), and the record keeps its defaults.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace service {

struct TGlobalSetting {
  std::string P;   // image base address of cross-promotion assets
  std::string RD;  // click base address
  std::string V;   // video base address
  int SessionPeriod = 0;
  float Banner_IO_Screen_H = 0, Banner_IO_Screen_W = 0, Banner_Icon_H = 0, Banner_Screen_H = 0, Banner_Screen_W = 0;
  float Inter_Icon_H = 0, Inter_Screen_H = 0, Inter_Screen_W = 0;

  // Stores the addresses that are not empty and the session period in the local store.
  void Apply() const;
};

struct TVarnex_Reward {
  bool I = false;  // ignore: nothing is stored
  int D = -1;      // rewarded shows allowed a day; negative: unlimited
  int S = 0;       // rewarded shows counted in the last 24 hours
  long long N = 0; // Unix seconds compared with now by the reward allowance

  // False (logged and reported, code 401) when the text cannot be read.
  bool Parse(std::string_view _json);
  // Stores the allowance unless I is set.
  void Apply() const;
};

struct TRate {
  int N = -1, Q = -1, R = -1;

  // The last answer's values; -1 until one has arrived.
  inline static int _QID = -1;
  inline static int _RATE_APP_TIME_SHOW_NEXT = -1;
  inline static int _MIN_COUNT_STAR_FOR_SHOW = -1;

  bool Parse(std::string_view _json);
  // Q, N and R (2 when R is 0 or less) into the statics.
  void Apply() const;
};

struct TVarnex_Init {
  TGlobalSetting G;
  TVarnex_Reward R;
  TRate A;        // read, not applied from this answer
  std::string E;  // not empty: the server refused; nothing is applied

  // True when the text could be read at all (even a refusal); then, unless E is set, applies R and then G.
  bool Parse(std::string_view _json);
};

struct TBlock {  // one cross-promotion creative
  std::string Y, C, S, I, V, T, D;
};

struct TRules {
  int U = 0;   // rule identifier
  int A = -99; // advertisement network (EAdNetworkType)
  int L = 0;   // show limit; -1 unlimited, 0 disables the rule
  int V = 0;   // shows already counted
  int S = 0;   // show time
  int P = 0;   // minimum price level (EAdUnitPrice)
  std::vector<TBlock> B;
  std::string T, I;
  int R = 0;
  std::string C;
};

struct TQueue {
  int A = -99;  // advertisement type (EAdUnitType)
  std::vector<TRules> R;

  bool Parse(std::string_view _json);
};

struct TVarnex_Scenario {
  std::vector<TQueue> Q;

  bool Parse(std::string_view _json);
};

struct TEvents {
  int Result = 0;  // analytics events the server accepted

  bool Parse(std::string_view _json);
};

}  // namespace service
