%!PS-Adobe-2.0
%%BoundingBox:  21 28 577 814
%%Creator: VELTRA   7.5 L
%%Orientation: Landscape
%%CreationDate: 15.01.2027 , 08:00:00
%%EndComments
2 setlinecap 2 setlinejoin
/cm {0.14226378 mul} def /rgb {255 div} def /lc 1 string def
/u  { /y exch cm def /x exch cm def newpath  x y moveto } def
/d  { /y exch cm def /x exch cm def x y lineto } def
/p  { stroke } def
/e { /b exch rgb def /g exch rgb def
 /r exch rgb def /v exch cm def /w exch cm def /y exch cm def
 /x exch cm def gsave r g b setrgbcolor newpath x y moveto
 w y lineto w v lineto x v lineto closepath fill grestore } def
/f { /b exch rgb def /g exch rgb def
 /r exch rgb def r g b setrgbcolor } def
/text { /c1 exch def /a exch def /y exch cm def /x exch cm def
 /Name exch def gsave x y moveto x y translate a rotate c1 0 gt
 { Name stringwidth 2 div neg exch 2 div neg exch rmoveto }
 {} ifelse Name show grestore } def /font { /h exch def
 /s exch def s findfont h scalefont setfont } def
/c { /a exch def /y exch cm def /x exch cm def /i exch def
 gsave x y moveto x y translate a rotate lc 0 i put lc
 stringwidth 2 div neg exch 2 div neg exch rmoveto lc show
 grestore } def
/sec { /b exch rgb def /g exch rgb def /r exch rgb def
 /a2 exch def /a exch def /r2 exch cm def /r1 exch cm def
 /y exch cm def /x exch cm def gsave r g b setrgbcolor newpath
 x y r1 a a2 arc x y r2 a2 a arcn closepath fill grestore } def
/tri { /y3 exch cm def /x3 exch cm def /y2 exch cm def
 /x2 exch cm def /y1 exch cm def /x1 exch cm def
 gsave newpath x1 y1 moveto
 x2 y2 lineto x3 y3 lineto closepath fill grestore } def
/Reencsmalldict 12 dict def
/ReEncodeSmall
{ Reencsmalldict begin
  /NewCodesAndNames exch def
  /NewFontName exch def
  /BaseFontName exch def
  /BaseFontDict
  BaseFontName findfont def
  /NewFont BaseFontDict
  maxlength dict def
  BaseFontDict
  { exch dup /FID ne
    { dup /Encoding eq
      { exch dup length array copy
        NewFont 3 1 roll put
      }
      { exch NewFont 3 1 roll put
      } ifelse
      }
      {pop pop} ifelse
    } forall
    NewFont
    /FontName NewFontName put
    NewCodesAndNames aload pop
    NewCodesAndNames
    length 2 idiv
    { NewFont /Encoding get
    3 1 roll put  } repeat
    NewFontName NewFont
    definefont pop end } def
 /GermanVec [ 8#177 /Adieresis
 8#200 /Odieresis 8#201 /Udieresis 8#202 /adieresis
 8#203 /odieresis 8#204 /udieresis 8#205 /germandbls
 8#206 /Aring     8#207 /Oslash    8#210 /AE
 8#211 /aring     8#212 /oslash    8#213 /ae
 8#214 /Ntilde    8#215 /ntilde    8#216 /Ccedilla
 8#217 /ccedilla  8#220 /Edieresis 8#221 /Idieresis
 8#222 /edieresis 8#223 /idieresis 8#224 /Aacute
 8#225 /Eacute    8#226 /Iacute    8#227 /Oacute
 8#230 /Uacute    8#231 /aacute    8#232 /eacute
 8#233 /iacute    8#234 /oacute    8#235 /uacute
 8#236 /Agrave    8#237 /Egrave    8#240 /Igrave
 8#241 /Ograve    8#242 /Ugrave    8#243 /agrave
 8#244 /egrave    8#245 /igrave    8#246 /ograve
 8#247 /ugrave      8#250 /Acircumflex 8#251 /Ecircumflex
 8#252 /Icircumflex 8#253 /Ocircumflex 8#254 /Ucircumflex
 8#255 /acircumflex 8#256 /ecircumflex 8#257 /icircumflex
 8#260 /ocircumflex 8#261 /ucircumflex ] def
  150 cm   200 cm translate 5 cm setlinewidth   1.000476  1.000476 scale
0 0 3898 5514 0 0 0 e 
255 255 255 f (Times-Roman) (Times-Roman-German) GermanVec ReEncodeSmall 
(Times-Roman-German) 16 font (Times-Roman-German) 27 font 84 667 425 90 c 105 
667 515 90 c 109 667 619 90 c 101 667 737 90 c 115 667 822 90 c 32 667 889 90 c 
116 667 947 90 c 101 667 1021 90 c 120 667 1115 90 c 116 667 1194 90 c 32 667 
1252 90 c 97 667 1324 90 c 116 667 1398 90 c 32 667 1456 90 c 48 667 1533 90 c 
97 1561 460 120 c 110 1514 541 120 c 100 1465 627 120 c 32 1426 693 120 c 97 
1390 756 120 c 116 1353 820 120 c 32 1324 870 120 c 51 1286 937 120 c 48 1236 
1022 120 c 32 1198 1089 120 c 100 1159 1156 120 c 101 1113 1237 120 c 103 1066 
1318 120 c 114 1023 1391 120 c 101 984 1460 120 c 101 939 1537 120 c 115 897 
1610 120 c 71 2152 435 90 c 114 2152 540 90 c 101 2152 619 90 c 101 2152 708 90 
c 107 2152 802 90 c 32 2152 879 90 c 2079 950 u 2085 934 d 2095 923 d 2105 918 
d 2121 912 d 2137 912 d 2147 918 d 2152 934 d 2152 945 d 2147 956 d 2132 972 d 
2116 983 d 2095 994 d 2079 1000 d p 2079 950 u 2085 940 d 2095 929 d 2105 923 d 
2121 918 d 2137 918 d 2147 923 d 2152 934 d p 2079 950 u 2079 961 d 2085 972 d 
2095 978 d 2137 989 d 2147 994 d 2152 1000 d p 2079 961 u 2085 967 d 2095 972 d 
2137 983 d 2147 989 d 2152 1000 d 2152 1005 d p 2043 1093 u 2048 1077 d 2059 
1066 d 2079 1055 d 2095 1050 d 2116 1044 d 2147 1039 d 2189 1033 d p 2043 1093 
u 2048 1082 d 2059 1071 d 2079 1061 d 2095 1055 d 2116 1050 d 2147 1044 d 2189 
1039 d p 2043 1093 u 2043 1104 d 2048 1115 d 2053 1121 d 2069 1121 d 2079 1115 
d 2085 1110 d 2090 1093 d 2090 1071 d p 2043 1104 u 2053 1115 d 2069 1115 d 
2079 1110 d 2085 1104 d 2090 1093 d p 2090 1071 u 2095 1093 d 2105 1104 d 2116 
1110 d 2132 1110 d 2142 1104 d 2147 1099 d 2152 1082 d 2152 1071 d 2147 1061 d 
2142 1055 d 2126 1050 d p 2090 1071 u 2095 1088 d 2105 1099 d 2116 1104 d 2132 
1104 d 2142 1099 d 2147 1093 d 2152 1082 d p 2095 1149 u 2085 1160 d 2079 1171 
d 2079 1182 d 2085 1192 d 2090 1198 d 2105 1203 d 2126 1203 d 2147 1198 d 2189 
1182 d p 2090 1154 u 2085 1165 d 2085 1187 d 2090 1198 d p 32 2152 1292 90 c 
109 2152 1393 90 c 105 2152 1497 90 c 120 2152 1576 90 c 101 2152 1670 90 c 100 
2152 1764 90 c 2079 1242 u 2095 1236 d 2105 1231 d 2142 1203 d 2168 1187 d 2189 
1176 d p 2079 1236 u 2095 1231 d 2105 1225 d 2142 1203 d p showpage 
