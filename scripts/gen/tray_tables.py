#!/usr/bin/env python3
"""Writes the most-probable-number tables of the two counting trays as SQL (schema/005_tray_tables.sql).

Tray 200: 51 equal wells in 100 mL. MPN per 100 mL = -51 ln(1 - x/51); 95 % limits from the exact
(Clopper-Pearson) binomial limits of x/51 carried through the same formula. The lower limits are the
tray maker's published ones, which sit one row below the exact ones: x positive wells take the exact
two-sided lower limit of x + 1 wells, except 0, 1 and 2 wells, published as 0.0, 0.3 and 0.6. With all
51 wells positive there is no row above and no upper limit; that row takes the exact one-sided 95 %
lower limit, (0.05)^(1/51) carried through the formula (146.1).
Tray 2000: 49 large wells of 1.86 mL and 48 small wells of 0.186 mL. MPN per 100 mL is the maximum-
likelihood estimate of the density; 95 % limits from the log-normal approximation with the Fisher
information of the two well volumes.
Remarks: "<" with no positive well (MPN 1, the detection limit), ">" when every well is positive.
Run it again only when a formula changes; the output is committed.

With no argument it writes both tables whole, as a new database holds them after every schema step:
schema/005_tray_tables.sql still carries the lower limits the earlier Windows release shipped for the
51-well tray, schema/009_tray_lower_limits.sql (written with --lower-limit-step) puts the computed lower limits above in
their place, and schema/010_tray_published.sql (--published-step) sets the rows for 0 to 50 positive wells
to the maker's published table itself (tray51-published.csv), in a database already in use as in a new one.
"""
import csv
import math
import os
import sys

Z95 = 1.959963984540054


def binom_cdf(k, n, p):
    if p <= 0:
        return 1.0
    if p >= 1:
        return 1.0 if k >= n else 0.0
    s = 0.0
    for i in range(0, k + 1):
        s += math.comb(n, i) * p ** i * (1 - p) ** (n - i)
    return s


def bisect(f, lo, hi):
    for _ in range(200):
        mid = (lo + hi) / 2
        if f(mid):
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def clopper_pearson(x, n, alpha=0.05):
    lower = 0.0 if x == 0 else bisect(lambda p: 1 - binom_cdf(x - 1, n, p) < alpha / 2, 0.0, 1.0)
    upper = 1.0 if x == n else bisect(lambda p: binom_cdf(x, n, p) > alpha / 2, 0.0, 1.0)
    return lower, upper


def mpn200(p, n=51):
    return -n * math.log(1 - p) if p < 1 else float("inf")


# The lower limits the tray maker publishes for 0, 1 and 2 positive wells of the 51-well tray.
PUBLISHED_LOW_LCL = (0.0, 0.3, 0.6)


def lcl200_published(x, n=51):
    if x < len(PUBLISHED_LOW_LCL):
        return PUBLISHED_LOW_LCL[x]
    if x < n:
        return mpn200(clopper_pearson(x + 1, n)[0], n)
    return mpn200(0.05 ** (1 / n), n)


def fmt(v):
    return "NULL" if v is None or math.isinf(v) else "%.1f" % v


def tray200_computed():
    rows = []
    n = 51
    for x in range(0, n + 1):
        hi = clopper_pearson(x, n)[1]
        if x == 0:
            mpn, rmk = 1.0, "<"
        elif x == n:
            mpn, rmk = mpn200((n - 1) / n), ">"
        else:
            mpn, rmk = mpn200(x / n), ""
        ucl = None if x == n else mpn200(hi)
        rows.append((x, 0, mpn, ucl, lcl200_published(x, n), rmk))
    return rows


PUBLISHED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tray51-published.csv")


def tray200():
    """The 51-well tray as the laboratories read it: the maker's published table for 0 to 50 positive
    wells, digit for digit; all 51 wells positive is not in that table and keeps the computed row."""
    rows = []
    with open(PUBLISHED, newline="") as f:
        for rec in csv.DictReader(f):
            x = int(rec["positive_wells"])
            mpn_text = rec["mpn_per_100ml"].strip()
            rmk = "<" if mpn_text.startswith("<") else ""
            mpn = float(mpn_text.lstrip("<"))
            rows.append((x, 0, mpn, float(rec["upper_95"]), float(rec["lower_95"]), rmk))
    if [r[0] for r in rows] != list(range(0, 51)):
        sys.exit("tray51-published.csv: rows 0 to 50 expected")
    rows.append(tray200_computed()[51])
    return rows


LARGE = (49, 1.86)
SMALL = (48, 0.186)


def mle(xl, xs):
    groups = [(LARGE[0], LARGE[1], xl), (SMALL[0], SMALL[1], xs)]

    def score(lam):
        s = 0.0
        for n, v, x in groups:
            e = math.exp(-lam * v)
            if x:
                s += x * v * e / (1 - e)
            s -= (n - x) * v
        return s

    lo, hi = 1e-9, 1.0
    while score(hi) > 0:
        hi *= 2
    lam = bisect(lambda l: score(l) > 0, lo, hi)
    info = sum(n * v * v * math.exp(-lam * v) / (1 - math.exp(-lam * v)) for n, v, _ in groups)
    return lam, info


def tray2000():
    rows = []
    for xl in range(0, LARGE[0] + 1):
        for xs in range(0, SMALL[0] + 1):
            if xl == 0 and xs == 0:
                rows.append((xl, xs, 1.0, 3.7, 0.0, "<"))
                continue
            full = xl == LARGE[0] and xs == SMALL[0]
            lam, info = mle(xl, xs - 1 if full else xs)
            mpn = 100 * lam
            sd = 1 / (lam * math.sqrt(info))
            lcl = mpn * math.exp(-Z95 * sd)
            ucl = None if full else mpn * math.exp(Z95 * sd)
            rows.append((xl, xs, mpn, ucl, lcl, ">" if full else ""))
    return rows


def lower_limit_step():
    out = [
        "-- The 51-well tray's lower confidence limits as the tray maker publishes them.",
        "-- Made by scripts/gen/tray_tables.py --lower-limit-step; do not edit by hand.",
        "",
    ]
    for (l, s, _mpn, _ucl, lcl, _rmk) in tray200_computed():
        out.append("UPDATE FLU_QTRAY200 SET LCL = %s WHERE L_Well = %d AND S_Well = %d;" % (fmt(lcl), l, s))
    sys.stdout.write("\n".join(out) + "\n")


def published_step():
    out = [
        "-- The 51-well tray for 0 to 50 positive wells as its maker publishes it (scripts/gen/tray51-published.csv),",
        "-- in place of the computed most probable numbers and limits, which differed from it by 0.1 to 0.4 in",
        "-- places. All 51 wells positive is not in that table and keeps its row.",
        "-- Made by scripts/gen/tray_tables.py --published-step; do not edit by hand.",
        "",
    ]
    for (l, s, mpn, ucl, lcl, rmk) in tray200()[:51]:
        out.append(
            "UPDATE FLU_QTRAY200 SET MPN = %s, UCL = %s, LCL = %s, RMK = '%s' WHERE L_Well = %d AND S_Well = %d;"
            % (fmt(mpn), fmt(ucl), fmt(lcl), rmk, l, s)
        )
    sys.stdout.write("\n".join(out) + "\n")


def main():
    if sys.argv[1:] == ["--lower-limit-step"]:
        lower_limit_step()
        return
    if sys.argv[1:] == ["--published-step"]:
        published_step()
        return
    if sys.argv[1:]:
        sys.exit("usage: tray_tables.py [--lower-limit-step | --published-step]")
    out = [
        "-- Counting-tray tables: most probable numbers per 100 mL with their 95 % limits.",
        "-- Made by scripts/gen/tray_tables.py from the formulas there; do not edit by hand.",
        "",
    ]
    for table, rows in (("FLU_QTRAY200", tray200()), ("FLU_QTRAY2000", tray2000())):
        for (l, s, mpn, ucl, lcl, rmk) in rows:
            out.append(
                "INSERT INTO %s (L_Well, S_Well, MPN, UCL, LCL, RMK) VALUES (%d, %d, %s, %s, %s, '%s');"
                % (table, l, s, fmt(mpn), fmt(ucl), fmt(lcl), rmk)
            )
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
