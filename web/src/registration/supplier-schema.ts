// The rules of the supplier registration form, each with the message shown under its field.

export type SupplierField = 'name' | 'business_type' | 'province' | 'phone' | 'email';
export type SupplierValues = Record<SupplierField, string>;
export type SupplierErrors = Partial<Record<SupplierField, string>>;

/** The fields in form order. */
export const SUPPLIER_FIELDS: readonly SupplierField[] = ['name', 'business_type', 'province', 'phone', 'email'];

/**
 * Local part of letters, digits and _ ' + - . (not starting with "." nor ending with "." or "'"),
 * no ".." anywhere, then labels that start with a letter or digit, each followed by a dot, and a
 * final part of two or more letters.
 */
const SUPPLIER_EMAIL = /^(?!\.)(?!.*\.\.)[A-Za-z0-9_'+\-.]*[A-Za-z0-9_+-]@(?:[A-Za-z0-9][A-Za-z0-9-]*\.)+[A-Za-z]{2,}$/;

/** The form's own e-mail rule (stricter in places than the web view's check, which runs first). */
export function isSupplierEmail(email: string): boolean {
  return SUPPLIER_EMAIL.test(email);
}

/** Characters as typed: nothing is trimmed, and a character outside the basic plane counts once. */
const length = (text: string): number => Array.from(text).length;

/** Each field's rule and the message when it fails. */
export const supplierRegistrationSchema: Record<SupplierField, { valid: (value: string) => boolean; message: string }> = {
  name: { valid: (value) => length(value) >= 2, message: 'Nombre requerido' },
  business_type: { valid: (value) => length(value) >= 1, message: 'Tipo requerido' },
  province: { valid: (value) => length(value) >= 1, message: 'Provincia requerida' },
  phone: { valid: (value) => length(value) >= 7, message: 'Teléfono requerido' },
  email: { valid: isSupplierEmail, message: 'Email inválido' },
};

/** The field's message, or null when its value passes. */
export function supplierFieldError(field: SupplierField, value: string): string | null {
  const rule = supplierRegistrationSchema[field];
  return rule.valid(value) ? null : rule.message;
}

/** Every failing field's message. */
export function supplierErrors(values: SupplierValues): SupplierErrors {
  const errors: SupplierErrors = {};
  for (const field of SUPPLIER_FIELDS) {
    const message = supplierFieldError(field, values[field]);
    if (message !== null) errors[field] = message;
  }
  return errors;
}
