// Small recordset documents in ADO's XML persistence format.
#pragma once

#include <string>

namespace marlo::test {

// Two rows: MainID 1 "移动", MainID 2 "联通".
inline std::string CarrierList() {
  // A schema with an int MainID and a nullable string YYSName of up to 51 characters, followed by
  // the two rows named above.
  return R"(<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'
 xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'
 xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>
<s:Schema id='RowsetSchema'>
 <s:ElementType name='row' content='eltOnly'>
  <s:AttributeType name='MainID' rs:number='1'><s:datatype dt:type='int' dt:maxLength='4'/></s:AttributeType>
  <s:AttributeType name='YYSName' rs:number='2' rs:nullable='true'><s:datatype dt:type='string' dt:maxLength='51'/></s:AttributeType>
  <s:extends type='rs:rowbase'/>
 </s:ElementType>
</s:Schema>
<rs:data>
 <z:row MainID='1' YYSName='移动'/>
 <z:row MainID='2' YYSName='联通'/>
</rs:data>
</xml>)";
}

// One row: Balance 12.5.
inline std::string OneRowList() {
  // Same layout with one float column, Balance, and its single row written on the rs:data line.
  return R"(<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'
 xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'
 xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>
<s:Schema id='RowsetSchema'>
 <s:ElementType name='row' content='eltOnly'>
  <s:AttributeType name='Balance' rs:number='1'><s:datatype dt:type='float' dt:maxLength='8'/></s:AttributeType>
  <s:extends type='rs:rowbase'/>
 </s:ElementType>
</s:Schema>
<rs:data><z:row Balance='12.5'/></rs:data>
</xml>)";
}

}  // namespace marlo::test
